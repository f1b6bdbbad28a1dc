#include "checks/finding_text.hpp"
#include "numbers/number_text.hpp"
#include "reports/finding_writers.hpp"

namespace worldcheck {

namespace {

// The path as given, but for its control bytes, which would break the line.
void write_path(print::Output& out, std::string_view path) {
    std::string shown;
    for (const char c : path) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            shown += escape;
        } else {
            shown += c;
        }
    }
    out.write(shown.data(), shown.size());
}

void write_count(print::Output& out, std::uint64_t n, std::string_view one, std::string_view many) {
    worldexport::write_number(out, n);
    out.print<" ">();
    const std::string_view word = n == 1 ? one : many;
    out.write(word.data(), word.size());
}

}  // namespace

void TextWriter::finding(const Finding& f) {
    const StationStore& store = c_.run.store();
    const std::uint16_t file = f.text ? store.texts[f.subject].file : store[f.subject].file;
    const std::uint64_t offset = f.text ? store.texts[f.subject].offset : store[f.subject].offset;
    const CheckInfo& info = check_info(f.check);
    write_path(c_.out, c_.paths[file]);
    c_.out.print<":">();
    worldexport::write_number(c_.out, offset);
    c_.out.print<": %s: %s: ">(severity_name(info.severity), info.name);
    message_.clear();
    append_finding_message(message_, c_.run, c_.paths, f);
    c_.out.write(message_.data(), message_.size());
    c_.out.print<"\n">();
}

void TextWriter::end(const FindingCounts& counts) {
    write_count(c_.out, counts.error, "error", "errors");
    c_.out.print<", ">();
    write_count(c_.out, counts.warning, "warning", "warnings");
    c_.out.print<", ">();
    write_count(c_.out, counts.info, "info", "info");
    c_.out.print<"\n">();
}

}  // namespace worldcheck
