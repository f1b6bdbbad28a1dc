#include "numbers/shortest_double.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <dragonbox/dragonbox.h>

#include "numbers/eight_digits.hpp"

namespace numbers {

namespace {

// The shortest decimal that reads back as the double: the fewest
// significant digits whose value rounds (to nearest, ties to even) to it,
// and among those the nearest, as std::to_chars chooses. Dragonbox finds
// it; what this file adds is the layout of its digits as text.
struct Decimal {
    std::uint64_t digits;  // no trailing zeros
    int exponent;          // the value is digits x 10^exponent
};

// For a finite double above zero.
Decimal shortest_decimal(double value) {
    const auto d = jkj::dragonbox::to_decimal(value, jkj::dragonbox::policy::sign::ignore,
                                              jkj::dragonbox::policy::trailing_zero::remove);
    return Decimal{d.significand, d.exponent};
}

constexpr std::uint64_t kPowersOfTen[20] = {1u,
                                            10u,
                                            100u,
                                            1000u,
                                            10000u,
                                            100000u,
                                            1000000u,
                                            10000000u,
                                            100000000u,
                                            1000000000u,
                                            10000000000u,
                                            100000000000u,
                                            1000000000000u,
                                            10000000000000u,
                                            100000000000000u,
                                            1000000000000000u,
                                            10000000000000000u,
                                            100000000000000000u,
                                            1000000000000000000u,
                                            10000000000000000000u};

// The whole numbers below 1000 and a point after them ("7.", "42.",
// "512."), four bytes each: the whole part of a coordinate in one move.
constexpr auto kWholeAndPoint = [] {
    std::array<std::array<char, 4>, 1000> texts{};
    for (std::uint32_t whole = 0; whole < 1000; ++whole) {
        auto& text = texts[whole];
        const int count = 1 + (whole >= 10 ? 1 : 0) + (whole >= 100 ? 1 : 0);
        std::uint32_t rest = whole;
        for (int i = count - 1; i >= 0; --i) {
            text[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        text[static_cast<std::size_t>(count)] = '.';
    }
    return texts;
}();

int digit_count(std::uint64_t n) {
    // log10 from the bit length (1233 / 4096 is just above log10 2),
    // corrected by one comparison.
    const int estimate = (std::bit_width(n | 1) * 1233) >> 12;
    return estimate + 1 - ((n | 1) < kPowersOfTen[estimate] ? 1 : 0);
}

// Writes the last `count` digits of n (zeros in front where n has fewer)
// so that they end at `end`: whole groups of eight from the right, then
// what is left two at a time.
void write_digits(char* end, std::uint64_t n, int count) {
    while (count > 8) {
        end -= 8;
        write_eight_digits(end, static_cast<std::uint32_t>(n % 100000000u));
        n /= 100000000u;
        count -= 8;
    }
    auto rest = static_cast<std::uint32_t>(n);
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (rest % 100)], 2);
        rest /= 100;
    }
    if (count > 0) *--end = static_cast<char>('0' + rest % 10);
}

char* write_integer(char* at, std::uint64_t n) {
    const int count = digit_count(n);
    write_digits(at + count, n, count);
    return at + count;
}

// A whole double in fixed notation: its exact value. Fixed notation is only
// ever the shorter one below 10^22 (22 digits against at most 17 digits, a
// point and "e+21"), where c x 2^q has q <= 21; with c split at 10^8 both
// parts times 2^q stay below 2^64.
char* write_exact_whole(char* at, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t c = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int q = biased - 1075;
    if (q <= 0) return write_integer(at, c >> -q);
    std::uint64_t high = (c / 100000000u) << q;
    std::uint64_t low = (c % 100000000u) << q;
    high += low / 100000000u;
    low %= 100000000u;
    at = write_integer(at, high);
    write_digits(at + 8, low, 8);
    return at + 8;
}

}  // namespace

char* write_shortest_double(char* at, double value) {
    // The sign without a branch: signs of coordinates are as good as
    // random, and a mispredicted branch costs as much as a digit group.
    const bool negative = std::signbit(value);
    *at = '-';
    at += negative ? 1 : 0;
    value = std::fabs(value);
    if (value == 0) {
        *at = '0';
        return at + 1;
    }
    const Decimal d = shortest_decimal(value);
    if (d.exponent < 0 && value >= 1 && value < 1000) {
        // A coordinate or a course: one to three whole digits and a
        // fraction, fixed notation always the shorter (the point against a
        // point and an exponent). The digits are counted from the whole
        // part by two comparisons rather than from the decimal; the rest is
        // the ddd.ddd layout below.
        const auto whole = static_cast<std::uint32_t>(value);
        const int whole_count = 1 + (whole >= 10 ? 1 : 0) + (whole >= 100 ? 1 : 0);
        const int fraction_count = -d.exponent;
        const std::uint64_t fraction = d.digits - whole * kPowersOfTen[fraction_count];
        std::memcpy(at, kWholeAndPoint[whole].data(), 4);
        char* const point = at + whole_count;
        write_sixteen_digits(point + 1, fraction * kPowersOfTen[16 - fraction_count]);
        return point + 1 + fraction_count;
    }
    const int n = digit_count(d.digits);
    // The exponent of scientific notation: d.ddd x 10^e10.
    const int e10 = d.exponent + n - 1;
    const int scientific_length = n + (n > 1 ? 1 : 0) + 2 + (e10 >= 100 || e10 <= -100 ? 3 : 2);
    const int fixed_length = d.exponent >= 0 ? e10 + 1 : e10 >= 0 ? n + 1 : n + 1 - e10;

    if (fixed_length <= scientific_length) {
        if (d.exponent >= 0) return write_exact_whole(at, value);
        if (e10 >= 0) {
            // ddd.ddd: the whole part and the fraction are written straight
            // to their places, so that no digit is stored twice; reading
            // back freshly written digits to move them stalls the store
            // buffer, which took a fifth of an export's time. The whole part
            // is the double's own: a decimal with fraction digits is never
            // the shortest when a whole number lies between it and the
            // double (the whole number would be inside the rounding interval
            // and shorter), and such a double is below 10^17, far below
            // 2^64.
            const auto whole = static_cast<std::uint64_t>(value);
            const int fraction_count = -d.exponent;
            const std::uint64_t fraction = d.digits - whole * kPowersOfTen[fraction_count];
            char* const point = at + e10 + 1;
            if (whole < 100000000u) {
                write_short_digits(at, static_cast<std::uint32_t>(whole), e10 + 1);
            } else {
                write_digits(point, whole, e10 + 1);
            }
            *point = '.';
            // The fraction (at most 16 digits) is scaled up to exactly 16
            // digits and written whole whatever its length: a loop that
            // counts digits would mispredict on every value. The digits past
            // the fraction land in the scratch room.
            const std::uint64_t sixteen = fraction * kPowersOfTen[16 - fraction_count];
            write_sixteen_digits(point + 1, sixteen);
            return point + 1 + fraction_count;
        }
        // 0.000ddd
        const int zeros = -e10 - 1;
        at[0] = '0';
        at[1] = '.';
        std::memset(at + 2, '0', static_cast<std::size_t>(zeros));
        char* const end = at + 2 + zeros + n;
        write_digits(end, d.digits, n);
        return end;
    }

    // d.ddde+XX: the digits one place to the right, then the first moved
    // back before the point.
    write_digits(at + 1 + n, d.digits, n);
    at[0] = at[1];
    char* p = at + 1;
    if (n > 1) {
        *p = '.';
        p += n;
    }
    *p++ = 'e';
    *p++ = e10 < 0 ? '-' : '+';
    const int magnitude = e10 < 0 ? -e10 : e10;
    if (magnitude >= 100) {
        *p++ = static_cast<char>('0' + magnitude / 100);
    }
    std::memcpy(p, &kDigitPairs[2 * (magnitude % 100)], 2);
    return p + 2;
}

}  // namespace numbers
