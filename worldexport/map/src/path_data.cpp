/*
 * Builds the text of an SVG path's d attribute in one growing string, leaving out blanks and
 * command letters that the path grammar lets a reader infer.
 */
#include "map/path_data.hpp"

#include <charconv>

#include "numbers/decimal_text.hpp"

namespace worldexport {

void PathData::number(double value) {
    const numbers::DecimalText decimal = numbers::decimal_text(value, decimals_);
    const std::string_view text = decimal.view();
    // A minus sign separates a number from the one before it by itself.
    if (!d_.empty() && text.front() != '-' && d_.back() >= '0' && d_.back() <= '9') d_ += ' ';
    d_.append(text);
}

void PathData::integer(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (!d_.empty() && value >= 0 && d_.back() >= '0' && d_.back() <= '9') d_ += ' ';
    d_.append(buffer, result.ptr);
}

void PathData::move_to(double x, double y) {
    d_ += 'M';
    number(x);
    number(y);
    in_line_ = false;
}

// Points after an L need no letter of their own; the other commands clear in_line_, so L is
// written afresh.
void PathData::line_to(double x, double y) {
    if (!in_line_) d_ += 'L';
    in_line_ = true;
    number(x);
    number(y);
}

void PathData::close() {
    d_ += 'Z';
    in_line_ = false;
}

// Moves relative to the current point, which h0 leaves in place, so the next offset counts from
// this dot.
void PathData::dot_by(std::int64_t dx, std::int64_t dy) {
    d_ += 'm';
    integer(dx);
    integer(dy);
    d_ += "h0";
    in_line_ = false;
}

}  // namespace worldexport
