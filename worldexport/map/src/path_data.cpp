#include "map/path_data.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace worldexport {

void PathData::number(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buffer[352];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals_);
    std::string_view text = result.ec == std::errc{} ? std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))
                                                      : std::string_view("0");
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    if (text == "-0") text = "0";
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

void PathData::dot_by(std::int64_t dx, std::int64_t dy) {
    d_ += 'm';
    integer(dx);
    integer(dy);
    d_ += "h0";
    in_line_ = false;
}

}  // namespace worldexport
