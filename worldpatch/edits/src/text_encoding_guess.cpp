#include "edits/text_encoding_guess.hpp"

namespace worldpatch {

std::string_view text_encoding_guess(std::string_view bytes) {
    // Windows-1252 leaves five bytes unused, which code page 437 gives
    // accented letters (0x81 is its u with diaeresis): a text that holds
    // one of them is not Windows-1252. Any other 8-bit text is most likely
    // Windows-1252, where spreadsheets run.
    bool any = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return "code page 437";
        any = any || b >= 0x80;
    }
    return any ? "Windows-1252" : std::string_view();
}

}  // namespace worldpatch
