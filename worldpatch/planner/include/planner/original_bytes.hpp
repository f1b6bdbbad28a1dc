// The world's bytes as they were read, for the records that a patch changes
// in memory: each is read again from them to tell its values before the
// edits, for the checks and the change lines, so that a patch holds no copy
// of the records it changes. From the world's file, when it is one that can
// be read again (a window of it at a time, as the records come mostly in
// the order of their offsets), or else from a copy of the bytes.
//
// The world's file can change between the two reads, by the same number of
// bytes or not: each block of 64 KiB read again is held to a digest of the
// block as first read, so that a record is never told as it was otherwise
// than the patch found it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace worldpatch {

class OriginalBytes {
public:
    virtual ~OriginalBytes() = default;
    // The n bytes at offset, which lie within the world; valid until the
    // next call. Empty when they cannot be read, or are no longer as first
    // read.
    virtual std::span<const std::uint8_t> at(std::uint64_t offset, std::size_t n) = 0;
    // The bytes as first read, given while they still are (before a patch
    // writes into them), for what is read again to be held to.
    virtual void expect(std::span<const std::uint8_t> as_read) = 0;
};

// A copy of the bytes, made now.
std::unique_ptr<OriginalBytes> copy_of(std::span<const std::uint8_t> bytes);

// The file at path, which holds `size` bytes as read; null when it is no
// regular file of that size, or cannot be opened.
std::unique_ptr<OriginalBytes> file_of(const char* path, std::uint64_t size);

}  // namespace worldpatch
