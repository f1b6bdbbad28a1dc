// A 64-bit digest of a run of bytes, fed in pieces as a stream reads them:
// the digest of a record is that of its bytes from its code byte through
// its last byte, whichever reads brought them in. It tells one record's
// bytes from another's (an edit meant for another version of a world is
// refused by it); it is no defence against bytes made to collide.
//
// Bytes are taken eight at a time as little-endian words, so the value is
// the same on every host. Each word goes through a multiply-rotate round;
// the last partial word and the count close the digest, through a
// finalising mix that spreads every input bit over the whole value.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace world {

class ByteDigest {
public:
    void reset() { *this = ByteDigest{}; }

    void add(const std::uint8_t* bytes, std::size_t n) {
        count_ += n;
        std::size_t i = 0;
        // Complete a word begun by an earlier piece.
        while (held_ != 0 && i < n) {
            hold(bytes[i++]);
        }
        for (; i + 8 <= n; i += 8) mix(word_at(bytes + i));
        // The rest begins a word: held_ is 0 unless the bytes ran out above.
        if (i < n && held_ == 0) {
            for (std::size_t b = 0; i + b < n; ++b) partial_ |= static_cast<std::uint64_t>(bytes[i + b]) << (8 * b);
            held_ = static_cast<unsigned>(n - i);
            return;
        }
        while (i < n) hold(bytes[i++]);
    }

    void add(std::uint8_t byte) {
        ++count_;
        hold(byte);
    }

    // The digest of the bytes so far; more may be added after.
    std::uint64_t value() const { return close(state_, count_, held_ != 0, partial_); }

    bool empty() const { return count_ == 0; }

    // The digest of bytes in one piece, as value() gives it after add().
    static std::uint64_t of(const std::uint8_t* bytes, std::size_t n) {
        std::uint64_t state = kPrime3;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) state = round(state, word_at(bytes + i));
        std::uint64_t partial = 0;
        if (i < n && n >= 8) {
            // The last eight bytes as a word, less those already taken.
            partial = word_at(bytes + n - 8) >> (8 * (8 - (n - i)));
        } else {
            for (std::size_t b = 0; i + b < n; ++b) partial |= static_cast<std::uint64_t>(bytes[i + b]) << (8 * b);
        }
        return close(state, n, i < n, partial);
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9u;
    static constexpr std::uint64_t kFinal1 = 0xFF51AFD7ED558CCDu;
    static constexpr std::uint64_t kFinal2 = 0xC4CEB9FE1A85EC53u;

    // Eight bytes as a little-endian word: a load where the host is
    // little-endian, byte by byte elsewhere.
    static std::uint64_t word_at(const std::uint8_t* p) {
        std::uint64_t w = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&w, p, sizeof w);
        } else {
            for (int b = 7; b >= 0; --b) w = (w << 8) | p[b];
        }
        return w;
    }

    static std::uint64_t round(std::uint64_t h, std::uint64_t word) {
        h ^= word * kPrime2;
        h = (h << 31) | (h >> 33);
        return h * kPrime1;
    }

    static std::uint64_t close(std::uint64_t state, std::uint64_t count, bool held, std::uint64_t partial) {
        std::uint64_t h = state ^ (count * kPrime3);
        if (held) h = round(h, partial);
        h ^= h >> 33;
        h *= kFinal1;
        h ^= h >> 29;
        h *= kFinal2;
        h ^= h >> 32;
        return h;
    }

    void mix(std::uint64_t word) { state_ = round(state_, word); }

    void hold(std::uint8_t byte) {
        partial_ |= static_cast<std::uint64_t>(byte) << (8 * held_);
        if (++held_ == 8) {
            mix(partial_);
            partial_ = 0;
            held_ = 0;
        }
    }

    std::uint64_t state_ = kPrime3;
    std::uint64_t partial_ = 0;  // the bytes of a word not yet complete
    unsigned held_ = 0;          // how many
    std::uint64_t count_ = 0;
};

}  // namespace world
