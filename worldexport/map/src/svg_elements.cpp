/*
 * Writes SVG markup piece by piece to an output as the calls come. An element begins with a tag
 * left unfinished, which is then closed either as empty or as a start tag. No list of open
 * elements is kept, so the caller must match each start with an end of the same name, in nesting
 * order.
 */
#include "map/svg_elements.hpp"

#include "encoding/xml_text.hpp"
#include "numbers/decimal_text.hpp"
#include "numbers/number_text.hpp"

namespace worldexport {

namespace {

void put(print::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

}  // namespace

void SvgAttribute::write(print::Output& out) const {
    put(out, " ");
    put(out, name_);
    put(out, "=\"");
    switch (kind_) {
        // Only this kind goes through the XML writer; names are written as they stand.
        case Kind::text: encoding::write_xml_utf8(out, text_); break;
        case Kind::number: numbers::write_decimal(out, x_, 2); break;
        case Kind::translate:
            put(out, "translate(");
            numbers::write_decimal(out, x_, 2);
            put(out, ",");
            numbers::write_decimal(out, y_, 2);
            put(out, ")");
            break;
        case Kind::translate_scale:
            put(out, "translate(");
            numbers::write_decimal(out, x_, 2);
            put(out, ",");
            numbers::write_decimal(out, y_, 2);
            put(out, ") scale(");
            // The scale multiplies the coordinates inside the group: off by 0.005, as two decimals
            // allow, it would shift a point at 1000 by 5 units; four decimals keep that to 0.05.
            numbers::write_decimal(out, scale_, 4);
            put(out, ")");
            break;
        case Kind::view_box:
            // Here x_ and y_ hold the width and height; the origin stays at 0 0.
            put(out, "0 0 ");
            numbers::write_decimal(out, x_, 2);
            put(out, " ");
            numbers::write_decimal(out, y_, 2);
            break;
    }
    put(out, "\"");
}

void SvgElements::open(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
    put(out_, "<");
    put(out_, name);
    for (const SvgAttribute& attribute : attributes) attribute.write(out_);
}

void SvgElements::empty(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
    open(name, attributes);
    put(out_, "/>");
}

void SvgElements::start(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
    open(name, attributes);
    put(out_, ">");
}

void SvgElements::end(std::string_view name) {
    put(out_, "</");
    put(out_, name);
    put(out_, ">");
}

void SvgElements::text_element(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                               std::string_view text) {
    start(name, attributes);
    // The parameter hides the method of the same name, hence this.
    this->text(text);
    end(name);
}

// Written without escaping, so a < or & in it would reach the document as markup; text from
// records or paths belongs in the two methods below.
void SvgElements::text(std::string_view own) { put(out_, own); }
void SvgElements::text_cp437(std::string_view cp437) { encoding::write_xml_cp437(out_, cp437); }
void SvgElements::text_utf8(std::string_view utf8) { encoding::write_xml_utf8(out_, utf8); }
void SvgElements::count(std::uint64_t n) { numbers::write_number(out_, n); }
void SvgElements::decimal(double value, int decimals) { numbers::write_decimal(out_, value, decimals); }

}  // namespace worldexport
