// The sheet the map is printed on: ISO 216 A sizes, portrait or landscape
// (by default as the map's view is taller or wider). The root
// element gives the sheet's width and height in millimetres and a viewBox
// in CSS pixels (96 to the inch), so that a browser shows the map at its
// printed size and the drawing's units are those every screen knows; a
// label of 9 units prints at 6.75 points on every sheet, and a larger sheet
// has room for more of them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace worldexport {

enum class Paper { a4, a3, a2, a1, a0 };

// Which way the sheet lies: as the view (portrait when the map is taller
// than wide), or as asked.
enum class Orientation { follow_view, portrait, landscape };

struct PaperSize {
    std::string_view name;  // "A4"
    double width_mm;        // landscape: the long side
    double height_mm;
};

inline constexpr std::array<PaperSize, 5> kPaperSizes = {{
    {"A4", 297, 210},
    {"A3", 420, 297},
    {"A2", 594, 420},
    {"A1", 841, 594},
    {"A0", 1189, 841},
}};

inline constexpr double kUnitsPerMillimetre = 96.0 / 25.4;

inline const PaperSize& paper_size(Paper paper) { return kPaperSizes[static_cast<std::size_t>(paper)]; }

// The sheet a name gives ("A4" or "a4"), none for any other text.
inline std::optional<Paper> paper_named(std::string_view name) {
    for (std::size_t i = 0; i < kPaperSizes.size(); ++i) {
        const std::string_view n = kPaperSizes[i].name;
        if (name.size() == n.size() && (name[0] == 'A' || name[0] == 'a') && name.substr(1) == n.substr(1)) {
            return static_cast<Paper>(i);
        }
    }
    return std::nullopt;
}

struct Sheet {
    Paper paper = Paper::a4;
    Orientation orientation = Orientation::follow_view;
};

// The sheet of a --paper value: a size ("A4"), which follows the view, or a
// size and a way ("A4-portrait", "a3-landscape"); none for any other text.
inline std::optional<Sheet> sheet_named(std::string_view name) {
    const std::size_t dash = name.find('-');
    const auto paper = paper_named(name.substr(0, dash));
    if (!paper) return std::nullopt;
    if (dash == std::string_view::npos) return Sheet{*paper, Orientation::follow_view};
    const std::string_view way = name.substr(dash + 1);
    if (way == "portrait") return Sheet{*paper, Orientation::portrait};
    if (way == "landscape") return Sheet{*paper, Orientation::landscape};
    return std::nullopt;
}

}  // namespace worldexport
