#include "planner/held_record.hpp"

#include <bit>
#include <type_traits>

#include "records/export_fields.hpp"

namespace worldpatch {

HeldRecord::HeldRecord(const worldexport::ExportRecord& r)
    : values_(r), ident_(r.ident), name_(r.name), text_(r.text ? std::optional<std::string>(*r.text) : std::nullopt) {
    values_.file = {};
}

worldexport::ExportRecord HeldRecord::view() const {
    worldexport::ExportRecord r = values_;
    r.ident = ident_;
    r.name = name_;
    r.text = text_ ? std::optional<std::string_view>(*text_) : std::nullopt;
    return r;
}

bool same_values(const worldexport::ExportRecord& a, const worldexport::ExportRecord& b) {
    bool same = true;
    worldexport::for_each_export_field([&](const auto& field, auto) {
        using Value = decltype(field.get(a));
        // The digest is of the bytes, which an edit changes by design.
        if constexpr (!std::is_same_v<Value, worldexport::FilePath> &&
                      !std::is_same_v<Value, worldexport::RecordDigest>) {
            if (!(field.get(a) == field.get(b))) same = false;
        }
    });
    return same;
}

void RecordDigest::add(const worldexport::ExportRecord& r, std::uint64_t index) {
    ++count_;
    std::uint64_t hash = 14695981039346656037ull;
    auto bytes = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            hash ^= p[i];
            hash *= 1099511628211ull;
        }
    };
    // Every value goes in with its presence and length first, so that no two
    // different records give the same stream of bytes. Numbers go in by the
    // value of their bits, which does not depend on the host's byte order.
    auto number = [&](std::uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8) {
            const auto b = static_cast<unsigned char>(v >> shift);
            bytes(&b, 1);
        }
    };
    worldexport::for_each_export_field([&](const auto& field, auto) {
        const auto value = field.get(r);
        using Value = std::remove_cv_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, worldexport::FilePath>) {
        } else if constexpr (std::is_same_v<Value, worldexport::RecordKind>) {
            number(static_cast<std::uint64_t>(value));
        } else if constexpr (std::is_same_v<Value, std::uint64_t>) {
            number(value);
        } else if constexpr (std::is_same_v<Value, worldexport::RecordDigest>) {
            // Of the bytes, not a value: an edited record's changes by design.
        } else {
            number(value ? 1 : 0);
            if (!value) return;
            using Held = typename Value::value_type;
            if constexpr (std::is_same_v<Held, std::string_view>) {
                number(value->size());
                bytes(value->data(), value->size());
            } else if constexpr (std::is_same_v<Held, double>) {
                number(std::bit_cast<std::uint64_t>(*value));
            } else {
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
