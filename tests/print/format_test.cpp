// The output writer's own formatting held against snprintf: every format the
// listings use, over the values each can meet and the awkward ones (ties at
// the rounding digit, negative values that round to zero, values wider than
// the field). Byte-identical or it fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "print/fixed_point.hpp"
#include "print/output.hpp"
#include "support/temp_files.hpp"
#include "world/coord24.hpp"
#include "world/units.hpp"

namespace {

// snprintf takes texts as C strings; the tests' string_views end in a zero.
template <class T>
auto c_arg(const T& value) {
    if constexpr (std::is_same_v<T, std::string_view>) {
        return value.data();
    } else {
        return value;
    }
}

// Prints through Output and through snprintf side by side. The format is a
// compile-time constant, though not a literal at the snprintf call.
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
class Both {
public:
    Both() : out_(std::make_unique<print::Output>(file_.file())) {}

    template <print::FormatText F, class... Args>
    void print(const Args&... args) {
        out_->print<F>(args...);
        char buffer[512];
        const int n = std::snprintf(buffer, sizeof buffer, F.chars, c_arg(args)...);
        if (static_cast<std::size_t>(n) < sizeof buffer) {
            expected_.append(buffer, static_cast<std::size_t>(n));
        } else {
            std::string longer(static_cast<std::size_t>(n) + 1, '\0');
            std::snprintf(longer.data(), longer.size(), F.chars, c_arg(args)...);
            expected_.append(longer, 0, static_cast<std::size_t>(n));
        }
    }

    // Compares what both printed so far, pointing at the first difference.
    void expect_same() {
        out_->flush();
        const std::string got = file_.content();
        if (got == expected_) return;
        std::size_t at = 0;
        while (at < got.size() && at < expected_.size() && got[at] == expected_[at]) ++at;
        const std::size_t from = at > 40 ? at - 40 : 0;
        ADD_FAILURE() << "first difference at byte " << at << "\n  ours:     [" << got.substr(from, 80)
                      << "]\n  snprintf: [" << expected_.substr(from, 80) << "]";
    }

private:
    support::TempFile file_;
    std::unique_ptr<print::Output> out_;
    std::string expected_;
};

// Doubles that sit exactly on a rounding tie or next to one, at 0, 1 and 2
// decimals, both signs, over the range of the listings' values.
std::vector<double> awkward_doubles() {
    std::vector<double> v = {0.0, -0.0, 0.05, -0.05, 0.25, -0.25, 0.5, -0.5, 1.5, 2.5, -2.5, 0.15, 0.35, 2.25,
                             -0.04, -0.049999, -1e-300, 1e-300, std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(), 123456.7, -99999.95, 1e20, -1e20, 9.5e15,
                             4503599627370495.5, 9007199254740993.0, 1e300, -1e300,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    // Every tie near zero, a sample of them further out.
    for (int i = -300000; i <= 300000; i += (i > -20000 && i < 20000) ? 1 : 97) {
        const double tie0 = i + 0.5;   // exact ties for %.0f
        const double tie1 = i / 4.0;   // exact ties for %.1f at .25 and .75
        const double tie2 = i / 8.0;   // exact ties for %.2f at .x25, .x75 ...
        v.insert(v.end(), {tie0, tie1, tie2, std::nextafter(tie0, 1e9), std::nextafter(tie0, -1e9),
                           std::nextafter(tie1, 1e9), std::nextafter(tie1, -1e9), i / 10.0, i / 100.0});
    }
    return v;
}

TEST(Format, FixedConversionsOnAwkwardValues) {
    Both both;
    for (const double d : awkward_doubles()) {
        both.print<"%6.1f,">(d);
        both.print<"%6.0f,">(d);
        both.print<"%5.0f,">(d);
        both.print<"%4.0f">(d);
        both.print<"[%.2f|%.3f|%08.1f|%-7.1f|%f]">(d, d, d, d, d);
    }
    both.expect_same();
}

TEST(Format, FixedConversionsOnRandomValues) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> wide(-400000.0, 400000.0);
    std::uniform_real_distribution<double> narrow(-1.0, 1.0);
    Both both;
    for (int i = 0; i < 150000; ++i) {
        const double a = wide(rng);
        const double b = narrow(rng);
        const double c = std::bit_cast<double>(rng());  // any bit pattern, NaN and infinities included
        both.print<"%6.1f,%6.0f,%4.0f|">(a, a, a);
        both.print<"%6.1f,%6.0f,%4.0f|">(b, b, b);
        if (!std::isnan(c)) both.print<"%6.1f,%6.0f,%.3f|">(c, c, c);
    }
    both.expect_same();
}

TEST(Format, EveryStoredValueThroughItsConversion) {
    Both both;
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto u = static_cast<std::uint16_t>(v);
        both.print<"%6.0f,">(world::elevation_feet(u));
        both.print<"%5.0f,">(world::elevation_feet(u));
        both.print<"%4.0f">(world::angle_degrees(u));
        const auto frequency = static_cast<std::int16_t>(u);
        both.print<" %03d.%02d">(frequency / 100, frequency % 100);
        both.print<" %03d.%02d,">(frequency / 100, frequency % 100);
        both.print<" %4x.%01x,">(static_cast<unsigned>(u), v & 0xFu);
        both.print<"unknown Rec Type %x\n">(static_cast<unsigned>(u));
        both.print<"ATIS 1%02x.%02x %s">(v >> 8, v & 0xFFu, "text");
    }
    // Every 13th Coord24 value, as latitude and longitude.
    for (std::int32_t v = -8388608; v < 8388608; v += 13) {
        both.print<"%6.1f,">(world::latitude_degrees(world::Coord24{v}));
        both.print<"%6.1f,">(world::longitude_degrees(world::Coord24{v}));
    }
    both.expect_same();
}

TEST(Format, IntegersTextsAndCharacters) {
    Both both;
    const long long pages[] = {0, 1, 9, 10, 99, 100, 999, 1000, 32767, 32768, 65536, 9223372036854775807LL};
    for (const long long page : pages) both.print<"\n\n%s VORs  Page: %-3lld\n\n">("WORLD3.SCX", page);
    // unsigned long is 32 bits on Windows and 32-bit Linux; where it is
    // wider, a value wider than the field as well.
    std::vector<unsigned long> offsets = {0, 0x80, 0x12345, 0xFFFFFFF0, 0xFFFFFFFF};
    if constexpr (sizeof(unsigned long) > 4) offsets.push_back(static_cast<unsigned long>(0x123456789AULL));
    for (const unsigned long offset : offsets) both.print<"Unknown record %x offset %08lx\n">(0xFFFFu, offset);
    for (const int i : {-32768, -1000, -101, -100, -99, -5, -1, 0, 1, 7, 99, 100, 1000, 32767}) {
        both.print<"[%d|%03d|%02d|%-4d|%05d|%x|%-6x]">(i, i, i, i, i, i, i);
    }
    const char* texts[] = {"", "A", "ABCD", "ABCDE", "ABCDEF", "A NAME OF TWENTY-FOUR CH", "A NAME OF TWENTY-FIVE CHS",
                           "Caf\xe9 \x80"};
    for (const char* t : texts) {
        both.print<"%5s,">(t);
        both.print<"%24s,">(t);
        both.print<"%-5s %-24s %-6s|">(t, t, t);
        both.print<"%s\n">(t);
        both.print<"%5s,%24s,">(std::string_view(t), std::string_view(t));
    }
    both.print<"%-5s %-24s %-6s %-6s %-6s %-7s %-6s\n">("ID", "City", "Lat", "Lon", "Elev", "Freq", "Crs");
    both.print<"%c">(12);
    both.print<"%5s,">("0");
    both.print<"no conversion at all\n">();
    const std::string long_path(70000, 'p');  // longer than the output buffer
    both.print<"Unable to open %s for reading\n">(long_path.c_str());
    both.print<"%30s|">(long_path.c_str());
    both.expect_same();
}

// Lines are formatted into room made once for the longest text the format
// can give: a format whose literal text after its last conversion is long,
// printed until the lines have crossed the buffer's end many times, at
// every offset from it, must still fit its room.
TEST(Format, LongLiteralsAcrossTheBufferEnd) {
    Both both;
    for (int i = 0; i < 3000; ++i) {
        both.print<"%d<one literal text after the conversion, long enough to pass the room of the conversion itself, "
                   "and of the padding block after it, twice over>\n">(i);
        both.print<"%x.">(static_cast<unsigned>(i));
    }
    both.expect_same();
}

// Near a rounding tie, but not on it: the fixed formats round by a multiply
// and an addition unless the sum lands on a whole number; values a few units in the
// last place from a tie at each precision, and a millionth from one.
TEST(Format, FixedConversionsNextToTies) {
    Both both;
    for (int k = -20000; k <= 20000; k += 7) {
        for (const double scale : {1.0, 10.0, 100.0, 1000.0}) {
            const double tie = (k + 0.5) / scale;
            double below = tie;
            double above = tie;
            for (int step = 0; step < 4; ++step) {
                below = std::nextafter(below, -1e9);
                above = std::nextafter(above, 1e9);
                both.print<"%6.1f|%6.0f|%.2f|%.3f|%4.0f\n">(below, below, below, below, below);
                both.print<"%6.1f|%6.0f|%.2f|%.3f|%4.0f\n">(above, above, above, above, above);
            }
            both.print<"%6.1f|%.2f|%.3f|%8.3f\n">(tie + 1e-6, tie - 1e-6, tie + 1e-6, tie - 1e-6);
        }
    }
    both.expect_same();
}

// The fast path's rounded product is off the exact one by up to half a
// unit in its last place, 2^-23 of a unit just below 2^31 units, where the
// path ends and the exact method takes over. Ties and their neighbours over
// that whole range and past it: a few units in the last place and a few
// 2^-23 to 2^-18 of a unit either side, and random doubles within a
// thousandth of a unit of a tie.
TEST(Format, FixedConversionsNextToTiesUpToTheFastPathsEnd) {
    Both both;
    std::mt19937_64 rng(2027);
    const double scales[] = {1.0, 10.0, 100.0, 1000.0};
    for (int p = 0; p < 4; ++p) {
        const double scale = scales[p];
        for (double units = 0.5; units < 0x1p34; units = units * 1.37 + 1.0) {
            const double whole = std::floor(units);
            std::vector<double> near;
            for (const double off : {0.0, 0x1p-23, 0x1p-22, 0x1p-21, 0x1p-20, 0x1.2p-20, 0x1p-19, 0x1p-18}) {
                near.push_back((whole + 0.5 + off) / scale);
                near.push_back((whole + 0.5 - off) / scale);
            }
            std::uniform_real_distribution<double> within(-1e-3, 1e-3);
            for (int i = 0; i < 8; ++i) near.push_back((whole + 0.5 + within(rng)) / scale);
            const std::size_t exact = near.size();
            for (std::size_t i = 0; i < exact; ++i) {
                double below = near[i];
                double above = near[i];
                for (int step = 0; step < 3; ++step) {
                    below = std::nextafter(below, -1e300);
                    above = std::nextafter(above, 1e300);
                    near.push_back(below);
                    near.push_back(above);
                }
            }
            for (const double d : near) {
                for (const double signed_value : {d, -d}) {
                    switch (p) {
                        case 0: both.print<"%.0f|%6.0f|%4.0f\n">(signed_value, signed_value, signed_value); break;
                        case 1: both.print<"%.1f|%6.1f\n">(signed_value, signed_value); break;
                        case 2: both.print<"%.2f|%8.2f\n">(signed_value, signed_value); break;
                        default: both.print<"%.3f|%8.3f\n">(signed_value, signed_value); break;
                    }
                }
            }
        }
    }
    both.expect_same();
}

// The general paths no listing line reaches today: %f beyond what the
// integer method covers (precisions above 3, magnitudes of 2^52 and more)
// with every kind of padding, infinities and NaN, texts in fields wider
// than the 32-byte padding block, and characters in a field.
TEST(Format, GeneralPathsOfEveryConversion) {
    Both both;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = {0.0, -0.0, 1e-7, -1e-7, 0.5, -0.5, 0.123456789, -2.0000005, 3.14159265358979,
                                  4503599627370496.0, -4503599627370497.0, 9007199254740993.0, 1e22, -1e22, 1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::denorm_min(), inf, -inf, nan};
    // Whether a NaN with its sign bit set prints with a '-' is the C
    // library's choice: glibc prints "-nan", the Windows runtime "nan". The
    // writer prints the sign, so that NaN is held to snprintf where the two
    // agree.
    char probe[8];
    std::snprintf(probe, sizeof probe, "%f", -nan);
    if (probe[0] == '-') values.push_back(-nan);
    for (const double d : values) {
        both.print<"[%30.1f|%-30.1f|%030.1f|%08.0f|%-8.2f|%5.3f]">(d, d, d, d, d, d);
        both.print<"[%.4f|%12.5f|%-14.6f|%016.7f|%f|%099.20f]">(d, d, d, d, d, d);
        both.print<"[%6.1f|%-6.1f|%06.1f|%4.0f|%.20f]">(d, d, d, d, d);
    }
    const std::string texts[] = {"", "x", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c'),
                                 std::string(40, 'd'), std::string(98, 'e'), std::string(99, 'f'),
                                 std::string(100, 'g')};
    for (const std::string& t : texts) {
        both.print<"[%33s|%-33s|%40s|%-64s|%99s|%-99s]">(t.c_str(), t.c_str(), t.c_str(), t.c_str(), t.c_str(),
                                                          t.c_str());
        both.print<"[%32s|%-32s|%s]">(std::string_view(t), std::string_view(t), std::string_view(t));
    }
    const int characters[] = {0, 9, 'A', ' ', 0x7F, 0x80, 0xFF};
    for (const int ch : characters) {
        both.print<"[%c|%1c|%2c|%-2c|%5c|%-33c|%99c]">(ch, ch, ch, ch, ch, ch, ch);
    }
    both.expect_same();
}

}  // namespace
