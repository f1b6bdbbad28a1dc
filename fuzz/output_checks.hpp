// What every harness holds of the CSV and JSON Lines a program wrote,
// whatever the input: CSV that reads back, header and all, as rows of one
// width, and JSON Lines of one whole object a line. A fault traps, so that
// the fuzzer keeps the input that made it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <regex>
#include <string>
#include <vector>

#include "support/csv_reader.hpp"

namespace fuzz_checks {

// The rows of a CSV text that is there (a header at least), all as wide as
// the first.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& output) {
    std::vector<std::vector<std::string>> rows;
    try {
        rows = support::read_csv(output);
    } catch (const std::exception&) {
        __builtin_trap();
    }
    if (rows.empty()) __builtin_trap();
    for (const auto& row : rows) {
        if (row.size() != rows[0].size()) __builtin_trap();
    }
    return rows;
}

// A text of whole lines whose last line, its summary, is `summary`.
inline void check_summary_line(const std::string& output, const std::regex& summary) {
    if (output.empty() || output.back() != '\n') __builtin_trap();
    const std::size_t last = output.rfind('\n', output.size() - 2);
    if (!std::regex_match(output.substr(last == std::string::npos ? 0 : last + 1), summary)) __builtin_trap();
}

// Hands each line's object to each(object); every line ends in LF.
template <class Each>
void each_jsonl_object(const std::string& output, Each&& each) {
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        if (end == std::string::npos) __builtin_trap();
        const auto object = nlohmann::json::parse(output.begin() + static_cast<std::ptrdiff_t>(at),
                                                  output.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (!object.is_object()) __builtin_trap();
        each(object);
        at = end + 1;
    }
}

}  // namespace fuzz_checks
