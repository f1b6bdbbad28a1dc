/*
 * Collects findings as five parallel JSON columns (record, check, other, message, id) and hands
 * them to the page as one data object. Each finding appends one value to every column, so the same
 * position in all five describes the same finding. Nothing reaches the page until end joins the
 * columns, adds the table of checks and then closes the page.
 */
#include <string_view>

#include "check_page/check_page.hpp"
#include "checks/check_table.hpp"
#include "checks/finding_text.hpp"
#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"

namespace worldcheck {

namespace check_page_assets {
extern const std::string_view kBeforeTitle;
extern const std::string_view kBeforeData;
extern const std::string_view kAfterData;
}  // namespace check_page_assets

worldexport::HtmlPageWriter::PageText check_page_text() {
    return {check_page_assets::kBeforeTitle, check_page_assets::kBeforeData, check_page_assets::kAfterData};
}

PageFindingWriter::PageFindingWriter(const WriterContext& c, worldexport::HtmlPageWriter& page,
                                     const std::vector<std::uint32_t>& station_records)
    : c_(c), page_(page), station_records_(station_records) {}

// One flag serves all five columns, since they grow together. It must run once per finding, before
// any value is appended, or the arrays lose their commas or their alignment.
void PageFindingWriter::separate() {
    if (first_) {
        first_ = false;
        return;
    }
    records_ += ',';
    checks_ += ',';
    others_ += ',';
    messages_ += ',';
    ids_ += ',';
}

void PageFindingWriter::finding(const Finding& f) {
    const StationStore& store = c_.run.store();
    separate();
    print::StringSink records{records_};
    // A finding's subject indexes either the texts or the stations, as f.text tells. Both lead to
    // a record number of the page.
    worldexport::write_number(records, f.text ? store.texts[f.subject].page_record : station_records_[f.subject]);
    print::StringSink checks{checks_};
    // Written as the enum's number, while end lists the checks by their position in kChecks; the
    // two match only while both keep the same order.
    worldexport::write_number(checks, static_cast<unsigned>(f.check));
    if (f.other) {
        print::StringSink others{others_};
        worldexport::write_number(others, station_records_[*f.other]);
    } else {
        // The column needs a value even without a second station, or later entries would shift.
        others_ += "-1";
    }
    // The message escapes every control byte already; valid_utf8 stands
    // guard over the rest, as for the other JSON formats.
    message_.clear();
    append_finding_message(message_, c_.run, c_.paths, f);
    print::StringSink messages{messages_};
    worldexport::write_json_string(messages, worldexport::valid_utf8(message_), worldexport::TextEncoding::utf8);
    ids_ += '"';
    ids_ += finding_id(store, f);
    ids_ += '"';
}

void PageFindingWriter::end(const FindingCounts&) {
    std::string json = "{\"checks\":[";
    for (std::size_t i = 0; i < kChecks.size(); ++i) {
        if (i > 0) json += ',';
        // Names and severities go in unescaped, so they must hold no quote, backslash or control
        // byte.
        json += "{\"name\":\"";
        json += kChecks[i].name;
        json += "\",\"severity\":\"";
        json += severity_name(kChecks[i].severity);
        json += "\"}";
    }
    json += "],\"record\":[" + records_ + "],\"check\":[" + checks_ + "],\"other\":[" + others_ + "],\"message\":[" +
            messages_ + "],\"id\":[" + ids_ + "]}";
    page_.add_data("findings", std::move(json));
    page_.end();
}

}  // namespace worldcheck
