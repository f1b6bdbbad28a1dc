// Fixed-width text fields are zero padded and carry no terminating zero when
// the text fills the field. A TextField copies at most N bytes, stopping at
// the first zero, and always terminates its copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace world {

template <std::size_t N>
struct TextField {
    char text[N + 1] = {};

    static TextField copy_from(const std::uint8_t* p) {
        TextField f;
        for (std::size_t i = 0; i < N && p[i] != 0; ++i) f.text[i] = static_cast<char>(p[i]);
        return f;
    }

    const char* c_str() const { return text; }
};

}  // namespace world
