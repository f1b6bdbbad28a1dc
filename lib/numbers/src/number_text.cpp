#include "numbers/number_text.hpp"

namespace numbers {

char* write_double_text(char* at, double value) {
    const double magnitude = std::fabs(value);
    // Below 2^53 every whole double is an exact integer; -0 keeps its sign.
    if (value == std::trunc(value) && magnitude < 9007199254740992.0 && !(value == 0 && std::signbit(value))) {
        return write_integer(at, at + kLongestNumber, static_cast<std::int64_t>(value));
    }
    return write_shortest_double(at, value);
}

}  // namespace numbers
