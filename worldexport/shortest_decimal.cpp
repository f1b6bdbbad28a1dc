#include "worldexport/shortest_decimal.hpp"

#include <bit>
#include <cstring>

#include "worldexport/pow10_table.hpp"

namespace worldexport {

namespace {

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

// The 128-bit product; from 32-bit halves where the compiler has no 128-bit
// type (32-bit targets).
Product multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    const Wide p = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
#endif
}

// floor(g x cp / 2^128), with its lowest bit set when the division leaves
// a remainder (rounding to odd): an odd result tells an inexact product from
// an exact one, which the comparisons with the bounds of the rounding
// interval need. The low half of g x low is dropped: g is rounded up by less
// than one and cp is below 2^64, so an exact product leaves the middle word
// zero, and the method's proof shows that an inexact one never does.
std::uint64_t round_to_odd(const Pow10Significand& g, std::uint64_t cp) {
    const Product low = multiply(g.low, cp);
    const Product high = multiply(g.high, cp);
    const std::uint64_t middle = high.low + low.high;
    const std::uint64_t top = high.high + (middle < low.high ? 1 : 0);
    return top | (middle != 0 ? 1 : 0);
}

// floor(log10 2^q), floor(log10 (3/4 x 2^q)) and floor(log2 10^e) by
// fixed-point multiplication; make_pow10_table.py checks them exact over
// every exponent a double has.
int floor_log10_pow2(int q) { return (q * 315653) >> 20; }
int floor_log10_three_quarters_pow2(int q) { return (q * 315653 - 131237) >> 20; }
int floor_log2_pow10(int e) { return (e * 1741647) >> 19; }

// a when the condition holds, else b, by masking: a compiler may turn a
// conditional expression into a branch, which on an unpredictable
// condition costs more than the masking.
std::uint64_t select(bool condition, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition);
    return (a & mask) | (b & ~mask);
}

// The digits come at the scale of the 17th digit, so a short decimal
// (344.5) has many trailing zeros: they go eight, four, two and one at a
// time rather than one division each.
Decimal without_trailing_zeros(std::uint64_t digits, int exponent) {
    while (digits % 100000000u == 0) {
        digits /= 100000000u;
        exponent += 8;
    }
    if (digits % 10000u == 0) {
        digits /= 10000u;
        exponent += 4;
    }
    if (digits % 100u == 0) {
        digits /= 100u;
        exponent += 2;
    }
    // The last zero is taken without a branch: one decimal in ten ends in
    // a zero at random, so a branch here would mispredict often, whereas
    // the larger groups above are rare and their branches predicted.
    const std::uint64_t tenth = digits / 10u;
    const bool zero = digits == 10u * tenth;
    return {select(zero, tenth, digits), exponent + static_cast<int>(zero)};
}

}  // namespace

Decimal shortest_decimal(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);

    // value = c x 2^q.
    std::uint64_t c = fraction;
    int q = -1074;
    if (biased != 0) {
        c |= std::uint64_t{1} << 52;
        q = biased - 1075;
    }
    // The rounding interval reaches halfway to each neighbour, its bounds
    // included when c is even (a tie there reads back as the even c). At a
    // power of two the neighbour below is half as far as the one above.
    const bool even = c % 2 == 0;
    const bool lower_closer = fraction == 0 && biased > 1;
    // The double and the bounds, times 4 so that the halves and quarters
    // are integers.
    const std::uint64_t cb = 4 * c;
    const std::uint64_t cbl = cb - 2 + (lower_closer ? 1 : 0);
    const std::uint64_t cbr = cb + 2;

    // 10^k is at most the gap to a neighbour, so at most one decimal of
    // scale 10^(k+1) lies in the interval, and the nearest ones of scale
    // 10^k are s x 10^k and (s + 1) x 10^k.
    const int k = lower_closer ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
    const int h = q + floor_log2_pow10(-k) + 1;
    const Pow10Significand& g = kPow10Significands[static_cast<std::size_t>(-k - kPow10Min)];
    const std::uint64_t vb = round_to_odd(g, cb << h);
    const std::uint64_t lower = round_to_odd(g, cbl << h) + (even ? 0 : 1);
    const std::uint64_t upper = round_to_odd(g, cbr << h) - (even ? 0 : 1);

    // Every candidate is worked out and the answer picked by selection, not
    // by branches: which candidate wins (16 or 17 digits for a coordinate,
    // the one below or above) is as good as random from one value to the
    // next, and each mispredicted branch costs more than the few extra
    // operations. The conditions are combined with & | ^ and the results
    // chosen by select(): written with && || and ?:, g++ 12 compiled them
    // into branches.
    const std::uint64_t s = vb >> 2;
    // One digit shorter: the first multiple of 10 at or below s, or the
    // next one; when exactly one is inside, it is the answer.
    const std::uint64_t sp = s / 10;
    const bool short_below_inside = lower <= 40 * sp;
    const bool short_above_inside = 40 * sp + 40 <= upper;
    const bool shorter = (s >= 10) & (short_below_inside ^ short_above_inside);
    // Full length: when exactly one of s and s + 1 is inside, that one;
    // else the nearer, a tie to the even one.
    const bool below_inside = lower <= 4 * s;
    const bool above_inside = 4 * s + 4 <= upper;
    const std::uint64_t middle = 4 * s + 2;
    const bool nearer_up = (vb > middle) | ((vb == middle) & ((s & 1) != 0));
    const bool one_inside = below_inside ^ above_inside;
    const bool up = (one_inside & above_inside) | (!one_inside & nearer_up);
    const std::uint64_t digits = select(shorter, sp + short_above_inside, s + up);
    return without_trailing_zeros(digits, k + static_cast<int>(shorter));
}

}  // namespace worldexport
