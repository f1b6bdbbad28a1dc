// A strict reader of RFC 4180 CSV, for tests that check what the exporter
// writes: every row ends in CR LF, a field is either plain (no comma, quote,
// CR or LF) or quoted with its quotes doubled. Anything else throws, so a
// malformed export fails the test that reads it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace support {

using CsvRow = std::vector<std::string>;

inline std::vector<CsvRow> read_csv(std::string_view text) {
    std::vector<CsvRow> rows;
    std::size_t at = 0;
    auto fail = [&](const char* what) {
        throw std::runtime_error(std::string("CSV: ") + what + " at byte " + std::to_string(at));
    };
    while (at < text.size()) {
        CsvRow row;
        for (;;) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                ++at;
                for (;;) {
                    if (at >= text.size()) fail("unterminated quoted field");
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    field += text[at++];
                }
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                    if (text[at] == '"') fail("quote inside a plain field");
                    field += text[at++];
                }
            }
            row.push_back(std::move(field));
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            if (text.substr(at, 2) != "\r\n") fail("row not ended by CR LF");
            at += 2;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace support
