#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check_page/check_page.hpp"
#include "check_page/check_page_assets.hpp"
#include "checks/check_table.hpp"
#include "checks/finding_text.hpp"
#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"

namespace worldcheck {

page::HtmlPageWriter::Assets findings_page_assets() {
    return check_page_assets::kPage;
}

PageFindingWriter::PageFindingWriter(const WriterContext& c, page::HtmlPageWriter& page,
                                     const std::vector<std::uint32_t>& station_records)
    : c_(c), page_(page), station_records_(station_records) {}

void PageFindingWriter::separate() {
    if (first_) {
        first_ = false;
        return;
    }
    records_ += ',';
    checks_ += ',';
    others_ += ',';
    distances_ += ',';
}

// The page builds each message from the records' own fields (findings.js),
// so that a world of 700,000 findings does not carry 700,000 sentences:
// per finding its record (as the step from the finding before, which is
// mostly 0 or 1, the findings coming in the records' order), its check,
// the other station of a pair, the pair's distance as the message rounds
// it (tenths of a NM from 1 NM up, else thousandths, told by a sign), and
// its id, the ids one string of 16 digits each.
void PageFindingWriter::finding(const Finding& f) {
    const StationStore& store = c_.run.store();
    separate();
    print::StringSink records{records_};
    const std::int64_t record = f.text ? store.texts[f.subject].page_record : station_records_[f.subject];
    numbers::write_number(records, record - last_record_);
    last_record_ = record;
    print::StringSink checks{checks_};
    numbers::write_number(checks, static_cast<unsigned>(f.check));
    if (f.other) {
        print::StringSink others{others_};
        numbers::write_number(others, station_records_[*f.other]);
    } else {
        others_ += "-1";
    }
    print::StringSink distances{distances_};
    if (f.other && f.distance_nm) {
        // As message_parts::write_distance rounds it.
        const double nm = *f.distance_nm;
        if (nm < 1) {
            numbers::write_number(distances, -static_cast<std::int64_t>(std::llround(nm * 1000)));
        } else {
            numbers::write_number(distances, static_cast<std::int64_t>(std::llround(nm * 10)));
        }
    } else {
        distances_ += '0';
    }
    ids_ += finding_id(store, f).view();
}

namespace {

void append_count(std::string& out, std::uint64_t n, std::string_view one, std::string_view many) {
    print::StringSink sink{out};
    numbers::write_number(sink, n);
    out += ' ';
    out += n == 1 ? one : many;
}

// "Findings in A, B and C: 1 error, 3 warnings, 0 info"; a long batch has
// its first few paths named and the rest counted, as the export's title.
std::string page_title(const std::vector<std::string>& paths, const FindingCounts& counts) {
    constexpr std::size_t kNamed = 3;
    std::string title = "Findings in ";
    for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i) {
        if (i > 0) title += i + 1 == paths.size() ? " and " : ", ";
        title += encoding::valid_utf8(paths[i]);
    }
    if (paths.size() > kNamed) {
        title += " and ";
        append_count(title, paths.size() - kNamed, "more file", "more files");
    }
    title += ": ";
    append_count(title, counts.error, "error", "errors");
    title += ", ";
    append_count(title, counts.warning, "warning", "warnings");
    title += ", ";
    append_count(title, counts.info, "info", "info");
    if (counts.known) {
        title += ", ";
        append_count(title, *counts.known, "known", "known");
    }
    return title;
}

}  // namespace

void PageFindingWriter::end(const FindingCounts& counts) {
    page_.set_title(page_title(c_.paths, counts));
    std::string json = "{\"checks\":[";
    for (std::size_t i = 0; i < kChecks.size(); ++i) {
        if (i > 0) json += ',';
        json += "{\"name\":\"";
        json += kChecks[i].name;
        json += "\",\"severity\":\"";
        json += severity_name(kChecks[i].severity);
        json += "\"}";
    }
    json += "],\"sea_range\":";
    print::StringSink sink{json};
    numbers::write_number(sink, c_.run.options().range(Check::at_sea));
    json += ",\"record_step\":[" + records_ + "],\"check\":[" + checks_ + "],\"other\":[" + others_ +
            "],\"distance\":[" + distances_ + "],\"ids\":\"" + ids_ + "\"}";
    page_.add_data("findings", std::move(json));
    page_.end();
}

}  // namespace worldcheck
