// The exports' integers against std::to_chars, the text they must match
// byte for byte: every value below two million and either side of every
// power of ten, the ends of each width, signed and unsigned, and random
// values of every magnitude.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "numbers/number_text.hpp"

namespace {

struct Buffer {
    char bytes[64];
    std::size_t size = 0;
    void write(const char* from, std::size_t n) {
        std::memcpy(bytes + size, from, n);
        size += n;
    }
};

// A sink that lends its room, as print::Output does, exactly the writer's
// 48 bytes, so that the sanitizers see a store past it.
struct Room {
    char bytes[48];
    std::size_t used = 0;
    char* room(std::size_t) { return bytes; }
    void commit(std::size_t n) { used = n; }
};

class Comparison {
public:
    template <class T>
    void check(T value) {
        char theirs[32];
        const auto n = static_cast<std::size_t>(std::to_chars(theirs, theirs + sizeof theirs, value).ptr - theirs);
        Buffer local;
        numbers::write_number(local, value);
        Room lent;
        numbers::write_number(lent, value);
        const std::string_view expected(theirs, n);
        if ((std::string_view(local.bytes, local.size) != expected ||
             std::string_view(lent.bytes, lent.used) != expected) &&
            ++mismatches_ <= 10) {
            ADD_FAILURE() << "to_chars " << expected << ", wrote " << std::string_view(local.bytes, local.size)
                          << " and " << std::string_view(lent.bytes, lent.used);
        }
    }
    ~Comparison() { EXPECT_EQ(mismatches_, 0u); }

private:
    std::size_t mismatches_ = 0;
};

template <class T>
void check_ends(Comparison& c) {
    // The neighbours wrap round at the ends, worked out unsigned, where
    // wrapping is defined.
    for (T v : {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), T{0}, T{1}}) {
        const auto bits = static_cast<std::uint64_t>(v);
        c.check(v);
        c.check(static_cast<T>(bits + 1));
        c.check(static_cast<T>(bits - 1));
    }
}

TEST(IntegerText, EveryWidthAgainstToChars) {
    Comparison c;
    for (std::int64_t v = -2000000; v <= 2000000; ++v) {
        c.check(v);
        c.check(static_cast<std::int32_t>(v));
    }
    for (std::uint64_t power = 1; power <= 1000000000000000000u; power *= 10) {
        for (std::uint64_t v : {power - 1, power, power + 1, 2 * power - 1, 9 * power, 10 * power - 1}) {
            c.check(v);
            c.check(static_cast<std::int64_t>(v));
            c.check(-static_cast<std::int64_t>(v));
        }
    }
    check_ends<std::int8_t>(c);
    check_ends<std::uint8_t>(c);
    check_ends<std::int16_t>(c);
    check_ends<std::uint16_t>(c);
    check_ends<std::int32_t>(c);
    check_ends<std::uint32_t>(c);
    check_ends<std::int64_t>(c);
    check_ends<std::uint64_t>(c);
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) c.check(static_cast<std::uint16_t>(v));
    std::mt19937_64 random(36);
    for (int i = 0; i < 2000000; ++i) {
        const std::uint64_t bits = random();
        const std::uint64_t v = bits >> (bits % 64);  // every magnitude alike
        c.check(v);
        c.check(static_cast<std::int64_t>(v));
        c.check(static_cast<std::uint32_t>(v));
        c.check(static_cast<std::int32_t>(v));
    }
}

}  // namespace
