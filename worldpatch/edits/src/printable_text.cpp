/*
 * Makes text fit to quote inside a message: printable characters pass through whole, while
 * controls, quotes, backslashes and undecodable bytes become \xNN escapes.
 */
#include "edits/printable_text.hpp"

#include <cstdint>
#include <cstdio>

#include "port/utf8_code_point.hpp"

namespace worldpatch {

std::string printable_text(std::string_view text, std::size_t longest) {
    std::string shown;
    std::size_t characters = 0;
    while (!text.empty()) {
        // Tested only while text remains, so one of exactly `longest` characters gets no dots; an
        // escape counts as one.
        if (characters == longest) {
            shown += "...";
            break;
        }
        const auto point = port::code_point_at(text);
        const auto byte = static_cast<std::uint8_t>(text.front());
        // C1 controls (U+0080 to U+009F) move terminals as C0 ones do.
        const bool keep = point && point->value >= 0x20 && point->value != 0x7F && point->value != '"' &&
                          point->value != '\\' && !(point->value >= 0x80 && point->value < 0xA0);
        if (keep) {
            shown.append(text.substr(0, point->length));
            text.remove_prefix(point->length);
        } else {
            // One byte goes at a time: U+0085, bytes C2 85, comes out as \xC2\x85 and counts
            // twice.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            shown += escape;
            text.remove_prefix(1);
        }
        ++characters;
    }
    return shown;
}

}  // namespace worldpatch
