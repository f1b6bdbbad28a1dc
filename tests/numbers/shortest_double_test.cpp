// The exporter's own shortest-double conversion against std::to_chars, the
// definition it must meet byte for byte: every position a world file can
// store (all 2^24 Coord24 values, as longitude and as latitude), every
// course, every frequency, the hard cases of the method, and millions of
// random bit patterns. Numbers go through write_number, which is compared
// with the integer rule and the library conversion it replaced.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numbers/eight_digits.hpp"
#include "numbers/number_text.hpp"
#include "numbers/shortest_double.hpp"
#include "records/record_values.hpp"
#include "world/coord24.hpp"

namespace {

struct Buffer {
    char bytes[64];
    std::size_t size = 0;
    void write(const char* from, std::size_t n) {
        std::memcpy(bytes + size, from, n);
        size += n;
    }
    std::string_view view() const { return {bytes, size}; }
};

template <class... Format>
std::string_view library_shortest(Buffer& b, double v, Format... format) {
    b.size = static_cast<std::size_t>(std::to_chars(b.bytes, b.bytes + sizeof b.bytes, v, format...).ptr - b.bytes);
    return b.view();
}

// What write_number wrote before it had a conversion of its own: whole
// numbers below 2^53 as integers, fixed notation from 0.001 up, else the
// library's shortest form.
std::string_view library_number(Buffer& b, double v) {
    const double magnitude = std::fabs(v);
    if (v == std::trunc(v) && magnitude < 9007199254740992.0 && !(v == 0 && std::signbit(v))) {
        b.size = static_cast<std::size_t>(
            std::to_chars(b.bytes, b.bytes + sizeof b.bytes, static_cast<std::int64_t>(v)).ptr - b.bytes);
        return b.view();
    }
    if (magnitude >= 0.001 && magnitude < 9007199254740992.0) {
        return library_shortest(b, v, std::chars_format::fixed);
    }
    return library_shortest(b, v);
}

// Counts the values whose text differs and reports the first few.
class Comparison {
public:
    // write_shortest_double against to_chars, and write_number against what
    // it wrote before.
    void check(double v) {
        // Exactly the room the writer may use, so that the sanitizers
        // see a write past it.
        char room[numbers::kShortestDoubleRoom];
        const char* const end = numbers::write_shortest_double(room, v);
        Buffer theirs;
        differ(v, std::string_view(room, static_cast<std::size_t>(end - room)), library_shortest(theirs, v));
        check_number(v);
    }
    void check_number(double v) {
        Buffer ours;
        numbers::write_number(ours, v);
        Buffer theirs;
        differ(v, ours.view(), library_number(theirs, v));
    }
    ~Comparison() { EXPECT_EQ(mismatches_, 0u); }

private:
    void differ(double v, std::string_view ours, std::string_view theirs) {
        if (ours == theirs) return;
        if (++mismatches_ <= 10) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            ADD_FAILURE() << "bits 0x" << std::hex << bits << ": wrote " << ours << ", to_chars " << theirs;
        }
    }
    std::size_t mismatches_ = 0;
};

TEST(ShortestDouble, EveryEightDigitGroup) {
    std::size_t mismatches = 0;
    for (std::uint32_t x = 0; x < 100000000; ++x) {
        char ours[8];
        numbers::write_eight_digits(ours, x);
        std::uint32_t rest = x;
        for (int i = 7; i >= 0; --i) {
            if (ours[i] != static_cast<char>('0' + rest % 10) && ++mismatches <= 10) ADD_FAILURE() << x;
            rest /= 10;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// The fraction's sixteen digits are written at once (in the lanes of a
// vector where the machine has them): every group of eight in each half,
// the other half running down as it runs up.
TEST(ShortestDouble, EveryEightDigitGroupInSixteen) {
    std::size_t mismatches = 0;
    for (std::uint32_t g = 0; g < 100000000; ++g) {
        const std::uint64_t other = 99999999u - g;
        for (const std::uint64_t x : {std::uint64_t{g} * 100000000u + other, other * 100000000u + g}) {
            char ours[16];
            numbers::write_sixteen_digits(ours, x);
            std::uint64_t rest = x;
            bool same = true;
            for (int i = 15; i >= 0; --i) {
                same = same && ours[i] == static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
            if (!same && ++mismatches <= 10) ADD_FAILURE() << x << ": " << std::string_view(ours, 16);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(ShortestDouble, EveryStoredLongitude) {
    Comparison c;
    for (std::int32_t v = -8388608; v < 8388608; ++v) c.check_number(world::longitude_degrees(world::Coord24{v}));
}

TEST(ShortestDouble, EveryStoredLatitude) {
    Comparison c;
    for (std::int32_t v = -8388608; v < 8388608; ++v) c.check_number(world::latitude_degrees(world::Coord24{v}));
}

TEST(ShortestDouble, EveryCourseAndFrequency) {
    Comparison c;
    for (std::uint32_t course = 0; course < 65536; ++course) {
        c.check(records::course_degrees(static_cast<std::uint16_t>(course), 0));
    }
    for (std::uint32_t channel = 0; channel < 200; ++channel) c.check(*records::vor_frequency_khz(channel));
    for (std::uint32_t khz = 0; khz < 0x10000; ++khz) {
        for (std::uint8_t tenths = 0; tenths < 10; ++tenths) {
            if (const auto f = records::ndb_frequency_khz(static_cast<std::uint16_t>(khz), tenths)) c.check(*f);
        }
    }
    for (std::uint32_t units = 0; units < 256; ++units) {
        for (std::uint32_t hundredths = 0; hundredths < 256; ++hundredths) {
            const auto f = records::atis_frequency_khz(static_cast<std::uint8_t>(units),
                                                            static_cast<std::uint8_t>(hundredths));
            if (f) c.check(*f);
        }
    }
}

double from_bits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Where the method or the choice of notation turns: powers of two (the
// rounding interval is lopsided there), the subnormals, the ends of the
// range, and the edges of fixed notation (0.001 and 1e-4 below, 2^53 where
// whole numbers stop being written as integers, 1e21 and 1e22 where fixed
// notation of an exact whole value stops being the shorter).
TEST(ShortestDouble, HardCases) {
    Comparison c;
    std::vector<double> values{0.0,     -0.0,    DBL_MAX, DBL_MIN,  DBL_TRUE_MIN, 1e-4,  1e-5,  0.00015,
                               1e15,    1e16,    1e17,    1e21,     1e22,         1e23,  5e-324, 2.2250738585072009e-308,
                               9007199254740992.0,         9007199254740993.0 * 3, 1.2345678901234568e20,
                               123456789012345678901234.0, 0.1,   0.2,   0.3,    1.0 / 3.0};
    for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
    for (int e = -325; e <= 308; ++e) values.push_back(std::pow(10.0, e));
    for (std::uint64_t bits = 1; bits < 20000; ++bits) values.push_back(from_bits(bits));
    for (std::uint64_t bits = 0x0010000000000000u - 2000; bits < 0x0010000000000000u + 2000; ++bits) {
        values.push_back(from_bits(bits));
    }
    const std::size_t seeds = values.size();
    for (std::size_t i = 0; i < seeds; ++i) {
        // Each one's neighbours, on both sides of zero.
        double up = values[i];
        double down = values[i];
        for (int step = 0; step < 3; ++step) {
            up = std::nextafter(up, INFINITY);
            down = std::nextafter(down, -INFINITY);
            if (std::isfinite(up)) values.push_back(up);
            if (std::isfinite(down)) values.push_back(down);
        }
    }
    for (const double v : values) {
        c.check(v);
        c.check(-v);
    }
}

// Between 1 and 1000 the whole digits are counted from the whole part:
// the values around each count's edge (1, 10, 100, 1000), the longest
// fractions there (sixteen digits just above 1), and halves and
// quarters, whose fractions are short.
TEST(ShortestDouble, WholeDigitCountEdges) {
    Comparison c;
    for (const double edge : {1.0, 10.0, 100.0, 1000.0}) {
        double up = edge;
        double down = edge;
        for (int step = 0; step < 500; ++step) {
            c.check(up);
            c.check(-down);
            up = std::nextafter(up, INFINITY);
            down = std::nextafter(down, 0.0);
        }
        for (int k = 1; k <= 12; ++k) {
            c.check(edge + edge / 4 * k);
            c.check(edge - std::ldexp(edge, -k));
        }
    }
}

TEST(ShortestDouble, RandomBitPatterns) {
    Comparison c;
    std::mt19937_64 random(20240607);
    for (int i = 0; i < 4000000; ++i) {
        const double v = from_bits(random());
        if (std::isfinite(v)) c.check(v);
    }
    // Values as an export has them: degrees and kHz, and their neighbourhood
    // of magnitudes.
    std::uniform_real_distribution<double> magnitude(-6.0, 24.0);
    for (int i = 0; i < 1000000; ++i) c.check(std::pow(10.0, magnitude(random)) * (i % 2 != 0 ? -1 : 1));
}

}  // namespace
