// The SVG document is written through this small element writer: an
// element's name, its attributes (each value escaped once, here), then
// either its content and its end tag or the empty-element close. Numbers
// are positions and lengths to a hundredth of a unit, far finer than any
// screen or printer shows. The writer keeps no stack: a document is
// streamed station by station, and each caller closes what it opened.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "print/output.hpp"

namespace worldexport {

// A translate(x,y) transform.
struct Translate {
    double x;
    double y;
};

// A translate(x,y) scale(s) transform: a layer drawn in its own units.
struct TranslateScale {
    double x;
    double y;
    double scale;
};

// The viewBox of a page that starts at 0,0.
struct ViewBox {
    double width;
    double height;
};

// One attribute: a name and a text, a number or a translation.
class SvgAttribute {
public:
    SvgAttribute(std::string_view name, std::string_view text) : name_(name), kind_(Kind::text), text_(text) {}
    SvgAttribute(std::string_view name, const char* text) : SvgAttribute(name, std::string_view(text)) {}
    SvgAttribute(std::string_view name, double number) : name_(name), kind_(Kind::number), x_(number) {}
    SvgAttribute(std::string_view name, Translate t) : name_(name), kind_(Kind::translate), x_(t.x), y_(t.y) {}
    SvgAttribute(std::string_view name, TranslateScale t)
        : name_(name), kind_(Kind::translate_scale), x_(t.x), y_(t.y), scale_(t.scale) {}
    SvgAttribute(std::string_view name, ViewBox box)
        : name_(name), kind_(Kind::view_box), x_(box.width), y_(box.height) {}

    void write(print::Output& out) const;

private:
    enum class Kind { text, number, translate, translate_scale, view_box };
    std::string_view name_;
    Kind kind_;
    std::string_view text_;
    double x_ = 0;
    double y_ = 0;
    double scale_ = 1;
};

class SvgElements {
public:
    explicit SvgElements(print::Output& out) : out_(out) {}

    // <name attributes/>
    void empty(std::string_view name, std::initializer_list<SvgAttribute> attributes = {});
    // <name attributes>, content to follow and then end(name).
    void start(std::string_view name, std::initializer_list<SvgAttribute> attributes = {});
    void end(std::string_view name);
    // <name attributes>text</name>, a text of the program's own.
    void text_element(std::string_view name, std::initializer_list<SvgAttribute> attributes, std::string_view own);

    // Content. The program's own texts (labels, units, line ends inside a
    // title) hold no markup and are written as they are; the texts of the
    // file (code page 437) and of the command line (UTF-8) are escaped as
    // XML character data.
    void text(std::string_view own);
    void text_cp437(std::string_view cp437);
    void text_utf8(std::string_view utf8);
    void count(std::uint64_t n);
    void decimal(double value, int decimals);
    // Line ends between elements, so that the document reads line by line.
    void newline() { out_.write("\n", 1); }

private:
    void open(std::string_view name, std::initializer_list<SvgAttribute> attributes);

    print::Output& out_;
};

}  // namespace worldexport
