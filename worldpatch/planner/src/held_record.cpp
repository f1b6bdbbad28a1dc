#include "planner/held_record.hpp"

#include <bit>
#include <type_traits>

#include "records/export_fields.hpp"

namespace worldpatch {

HeldRecord::HeldRecord(const records::ExportRecord& r)
    : values_(r), ident_(r.ident), name_(r.name), text_(r.text ? std::optional<std::string>(*r.text) : std::nullopt) {
    values_.file = {};
}

records::ExportRecord HeldRecord::view() const {
    records::ExportRecord r = values_;
    r.ident = ident_;
    r.name = name_;
    r.text = text_ ? std::optional<std::string_view>(*text_) : std::nullopt;
    return r;
}

bool same_values(const records::ExportRecord& a, const records::ExportRecord& b) {
    bool same = true;
    records::for_each_export_field([&](const auto& field, auto) {
        using Value = decltype(field.get(a));
        // The digest is of the bytes, which an edit changes by design.
        if constexpr (!std::is_same_v<Value, records::FilePath> &&
                      !std::is_same_v<Value, records::RecordDigest>) {
            if (!(field.get(a) == field.get(b))) same = false;
        }
    });
    return same;
}

void RecordDigest::add(const records::ExportRecord& r, std::uint64_t index) {
    ++count_;
    // The values one after another, each with its presence and length
    // first, so that no two different records give the same words; numbers
    // by the bits of their value, texts eight bytes to a word, little-endian
    // on every host. Each word goes through a multiply-rotate round.
    std::uint64_t hash = 0x165667B19E3779F9u;
    auto number = [&](std::uint64_t v) {
        hash ^= v * 0xC2B2AE3D27D4EB4Fu;
        hash = ((hash << 31) | (hash >> 33)) * 0x9E3779B185EBCA87u;
    };
    auto text = [&](std::string_view t) {
        number(1 + t.size());
        // Whole words by a loop of fixed count, which the compiler makes one
        // load; the last word's bytes one at a time.
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            std::uint64_t word = 0;
            for (std::size_t b = 0; b < 8; ++b) {
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(t[i + b])) << (8 * b);
            }
            number(word);
        }
        if (i < t.size()) {
            std::uint64_t word = 0;
            for (std::size_t b = 0; i + b < t.size(); ++b) {
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(t[i + b])) << (8 * b);
            }
            number(word);
        }
    };
    records::for_each_export_field([&](const auto& field, auto) {
        const auto value = field.get(r);
        using Value = std::remove_cv_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, records::FilePath>) {
        } else if constexpr (std::is_same_v<Value, records::RecordKind>) {
            number(static_cast<std::uint64_t>(value));
        } else if constexpr (std::is_same_v<Value, std::uint64_t>) {
            number(value);
        } else if constexpr (std::is_same_v<Value, records::RecordDigest>) {
            // Of the bytes, not a value: an edited record's changes by design.
        } else {
            if (!value) return number(0);
            using Held = typename Value::value_type;
            if constexpr (std::is_same_v<Held, std::string_view>) {
                text(*value);
            } else if constexpr (std::is_same_v<Held, double>) {
                number(1);
                number(std::bit_cast<std::uint64_t>(*value));
            } else {
                number(1);
                number(static_cast<std::uint64_t>(*value));
            }
        }
    });
    number(index);
    // The finaliser of SplitMix64, so that the sum does not cancel the
    // structure of nearby hashes.
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBull;
    hash ^= hash >> 31;
    sum_ += hash;
}

}  // namespace worldpatch
