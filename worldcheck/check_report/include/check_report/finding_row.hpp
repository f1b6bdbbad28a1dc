// The fields of a finding, in the order CSV, JSON Lines and GeoJSON write
// them: file, offset, kind, ident, check, severity, message, other_file,
// other_offset, distance_nm, id. Absent values are an empty CSV field and a
// JSON null: a text record has no ident, a finding of one record no other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/finding_text.hpp"
#include "checks/findings.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

// A text already in UTF-8 (a path made valid, a message) and one in code
// page 437 (an ident, as the file holds it).
struct Utf8Text {
    std::string_view text;
};
struct Cp437Text {
    std::string_view text;
};

inline constexpr std::array<std::string_view, 11> kFindingFields{
    "file", "offset", "kind", "ident", "check", "severity", "message", "other_file", "other_offset", "distance_nm", "id"};

class FindingRow {
public:
    // The message goes into message, a buffer the writer reuses from
    // finding to finding.
    FindingRow(const WriterContext& c, const Finding& f, std::string& message);

    // visit(value) for each field in the order of kFindingFields; a value
    // is Utf8Text, Cp437Text, std::uint64_t, double or an optional of one.
    template <class Visit>
    void for_each(Visit&& visit) const {
        visit(Utf8Text{file_});
        visit(offset_);
        visit(Utf8Text{kind_});
        visit(ident_);
        visit(Utf8Text{check_info(finding_.check).name});
        visit(Utf8Text{severity_name(check_info(finding_.check).severity)});
        visit(Utf8Text{message_});
        visit(other_file_);
        visit(other_offset_);
        visit(finding_.distance_nm);
        visit(Utf8Text{id_.view()});
    }

    // The station's position, for a GeoJSON Point; none for a text record.
    std::optional<double> latitude;
    std::optional<double> longitude;

private:
    const Finding& finding_;
    std::string_view file_;
    std::uint64_t offset_ = 0;
    std::string_view kind_;
    std::optional<Cp437Text> ident_;
    std::string_view message_;
    std::optional<Utf8Text> other_file_;
    std::optional<std::uint64_t> other_offset_;
    FindingId id_;
};

}  // namespace worldcheck
