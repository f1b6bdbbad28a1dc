#include "planner/kept_values.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace worldpatch {

void KeptValues::append(const void* bytes, std::size_t n) {
    const auto* from = static_cast<const char*>(bytes);
    while (n > 0) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlock);
        }
        std::string& block = blocks_.back();
        const std::size_t part = std::min(n, kBlock - block.size());
        block.append(from, part);
        from += part;
        n -= part;
        size_ += part;
    }
}

void KeptValues::read(std::uint64_t& at, void* into, std::size_t n) const {
    auto* to = static_cast<char*>(into);
    while (n > 0) {
        const std::uint64_t place = at - 1;
        const std::string& block = blocks_[static_cast<std::size_t>(place / kBlock)];
        const auto offset = static_cast<std::size_t>(place % kBlock);
        const std::size_t part = std::min(n, block.size() - offset);
        std::memcpy(to, block.data() + offset, part);
        to += part;
        n -= part;
        at += part;
    }
}

// Each value as its field's place, its line, its kind, then a number's bits
// or a text's length and bytes; in the host's order, as only this process
// reads them.
std::uint64_t KeptValues::put(const RecordEdits& edits) {
    const std::uint64_t where = size_;
    const std::uint64_t line = edits.line;
    const auto count = static_cast<std::uint8_t>(edits.fields.size());
    append(&line, sizeof line);
    append(&count, sizeof count);
    for (const GivenField& f : edits.fields) {
        const auto field = static_cast<std::uint8_t>(f.field);
        const std::uint64_t given_line = f.given.line;
        const auto kind = static_cast<std::uint8_t>(f.given.value.kind);
        append(&field, sizeof field);
        append(&given_line, sizeof given_line);
        append(&kind, sizeof kind);
        if (f.given.value.kind == FieldValue::Kind::number) {
            append(&f.given.value.number, sizeof f.given.value.number);
        } else if (f.given.value.kind == FieldValue::Kind::text) {
            const std::uint64_t size = f.given.value.text.size();
            append(&size, sizeof size);
            append(f.given.value.text.data(), f.given.value.text.size());
        }
    }
    ++records_;
    values_ += edits.fields.size();
    return where;
}

RecordEdits KeptValues::get(std::uint64_t where) const {
    RecordEdits edits;
    std::uint64_t line = 0;
    std::uint8_t count = 0;
    read(where, &line, sizeof line);
    read(where, &count, sizeof count);
    edits.line = static_cast<std::size_t>(line);
    edits.fields.resize(count);
    for (GivenField& f : edits.fields) {
        std::uint8_t field = 0;
        std::uint64_t given_line = 0;
        std::uint8_t kind = 0;
        read(where, &field, sizeof field);
        read(where, &given_line, sizeof given_line);
        read(where, &kind, sizeof kind);
        f.field = field;
        f.given.line = static_cast<std::size_t>(given_line);
        f.given.value.kind = static_cast<FieldValue::Kind>(kind);
        if (f.given.value.kind == FieldValue::Kind::number) {
            read(where, &f.given.value.number, sizeof f.given.value.number);
        } else if (f.given.value.kind == FieldValue::Kind::text) {
            std::uint64_t size = 0;
            read(where, &size, sizeof size);
            f.given.value.text.resize(static_cast<std::size_t>(size));
            read(where, f.given.value.text.data(), f.given.value.text.size());
        }
    }
    return edits;
}

}  // namespace worldpatch
