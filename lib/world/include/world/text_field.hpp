// Fixed-width text fields are zero padded and carry no terminating zero when
// the text fills the field. The text of a field is its bytes up to the first
// zero, or all of them; it is viewed in place, in the record's own buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace world {

inline std::string_view fixed_text(const std::uint8_t* field, std::size_t width) {
    const void* zero = std::memchr(field, 0, width);
    const std::size_t length = zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - field) : width;
    return {reinterpret_cast<const char*>(field), length};
}

}  // namespace world
