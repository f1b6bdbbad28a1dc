#include "planner/kept_values.hpp"

#include "planner/record_mark.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace worldpatch {

namespace {

// To a place in the file, in steps that a long of 32 bits holds, as the C
// library's fseek takes a long.
bool seek_to(std::FILE* file, std::uint64_t at) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    while (at > 0) {
        const std::uint64_t step = std::min<std::uint64_t>(at, 0x40000000u);
        if (std::fseek(file, static_cast<long>(step), SEEK_CUR) != 0) return false;
        at -= step;
    }
    return true;
}

}  // namespace

void KeptValues::append(const void* bytes, std::size_t n) {
    const auto* from = static_cast<const char*>(bytes);
    while (n > 0) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) {
            // The block filled goes to the file, at its place there; once
            // the file takes no more, the blocks stay in memory.
            const std::size_t b = blocks_.size() - 1;
            if (!blocks_.empty() && spilling_ && !spill_) {
                spill_.reset(std::tmpfile());
                spilling_ = spill_ != nullptr;
            }
            if (!blocks_.empty() && spilling_) {
                spilling_ = seek_to(spill_.get(), std::uint64_t{b} * kBlock) &&
                            std::fwrite(blocks_[b].data(), 1, kBlock, spill_.get()) == kBlock;
                if (spilling_) {
                    std::string().swap(blocks_[b]);
                    spilled_[b] = true;
                }
            }
            blocks_.emplace_back();
            blocks_.back().reserve(kBlock);
            spilled_.push_back(false);
        }
        std::string& last = blocks_.back();
        const std::size_t part = std::min(n, kBlock - last.size());
        last.append(from, part);
        from += part;
        n -= part;
        size_ += part;
    }
}

const std::string& KeptValues::block(std::size_t b) const {
    if (!spilled_[b]) return blocks_[b];
    if (read_back_block_ != b) {
        read_back_.assign(kBlock, '\0');
        if (!seek_to(spill_.get(), std::uint64_t{b} * kBlock) ||
            std::fread(read_back_.data(), 1, kBlock, spill_.get()) != kBlock) {
            failed_ = true;
        }
        read_back_block_ = b;
    }
    return read_back_;
}

void KeptValues::read(std::uint64_t& at, void* into, std::size_t n) const {
    auto* to = static_cast<char*>(into);
    while (n > 0) {
        const std::uint64_t place = at - 1;
        const std::string& held = block(static_cast<std::size_t>(place / kBlock));
        const auto offset = static_cast<std::size_t>(place % kBlock);
        const std::size_t part = std::min(n, held.size() - offset);
        std::memcpy(to, held.data() + offset, part);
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
    // Put together first and appended at once: most edits are a few dozen
    // bytes, which a block takes whole.
    staged_.clear();
    auto stage = [&](const void* bytes, std::size_t n) { staged_.append(static_cast<const char*>(bytes), n); };
    const std::uint64_t line = edits.line;
    const auto count = static_cast<std::uint8_t>(edits.fields.size());
    stage(&line, sizeof line);
    stage(&count, sizeof count);
    for (const GivenField& f : edits.fields) {
        const auto field = static_cast<std::uint8_t>(f.field);
        const std::uint64_t given_line = f.given.line;
        const auto kind = static_cast<std::uint8_t>(f.given.value.kind);
        stage(&field, sizeof field);
        stage(&given_line, sizeof given_line);
        stage(&kind, sizeof kind);
        if (f.given.value.kind == FieldValue::Kind::number) {
            stage(&f.given.value.number, sizeof f.given.value.number);
        } else if (f.given.value.kind == FieldValue::Kind::text) {
            const std::uint64_t size = f.given.value.text.size();
            stage(&size, sizeof size);
            stage(f.given.value.text.data(), f.given.value.text.size());
        }
    }
    append(staged_.data(), staged_.size());
    ++records_;
    values_ += edits.fields.size();
    // A mark holds 40 bits of the place: past a TiB of values, none is found.
    if (where > RecordMark::kWordMask) failed_ = true;
    return where;
}

RecordEdits KeptValues::get(std::uint64_t where) const {
    RecordEdits edits;
    if (failed_) return edits;
    std::uint64_t line = 0;
    std::uint8_t count = 0;
    read_value(where, line);
    read_value(where, count);
    edits.line = static_cast<std::size_t>(line);
    edits.fields.resize(count);
    for (GivenField& f : edits.fields) {
        std::uint8_t field = 0;
        std::uint64_t given_line = 0;
        std::uint8_t kind = 0;
        read_value(where, field);
        read_value(where, given_line);
        read_value(where, kind);
        f.field = field;
        f.given.line = static_cast<std::size_t>(given_line);
        if (failed_ || kind > static_cast<std::uint8_t>(FieldValue::Kind::text)) {
            failed_ = true;
            return {};
        }
        f.given.value.kind = static_cast<FieldValue::Kind>(kind);
        if (f.given.value.kind == FieldValue::Kind::number) {
            read_value(where, f.given.value.number);
        } else if (f.given.value.kind == FieldValue::Kind::text) {
            std::uint64_t size = 0;
            read_value(where, size);
            f.given.value.text.resize(static_cast<std::size_t>(size));
            read(where, f.given.value.text.data(), f.given.value.text.size());
        }
    }
    return edits;
}

}  // namespace worldpatch
