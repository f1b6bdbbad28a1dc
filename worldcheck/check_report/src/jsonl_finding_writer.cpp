/*
 * Writes each finding as a complete JSON object on its own line, without any enclosing array.
 */
#include "check_report/finding_writers.hpp"
#include "check_report/json_finding.hpp"

namespace worldcheck {

void JsonlFindingWriter::finding(const Finding& f) {
    const FindingRow row(c_, f, message_);
    c_.out.print<"{">();
    write_json_members(c_.out, row);
    c_.out.print<"}\n">();
}

}  // namespace worldcheck
