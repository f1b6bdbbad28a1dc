/*
 * Collects records into a store, runs the checks over them and writes the findings in the chosen
 * format. RecordKeeper numbers the records as it hands them to the page, and those numbers are
 * what the findings on the page later point at. For html, write_page lets PageFindings build
 * columns of JSON text and gives them to the page as one block of data; the other formats stream
 * through a writer with begin, finding and end. Both ways count severities, from which
 * write_findings takes the status.
 */
#include "checking/check_run.hpp"

#include "checks/finding_text.hpp"
#include "checks/findings.hpp"
#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"
#include "checks/record_checks.hpp"
#include "records/record_kind_name.hpp"
#include "reports/finding_writers.hpp"

namespace worldcheck {

void RecordKeeper::operator()(const worldexport::ExportRecord& r) {
    // Page numbers count every record, not just stations, so the store's own indexes cannot stand
    // in for them.
    const std::uint32_t page_record = page_records_;
    if (page_ != nullptr) {
        page_->record(r);
        ++page_records_;
    }
    if (worldexport::is_station(r.kind)) {
        if (page_ != nullptr) store_.page_records.push_back(page_record);
        Station s;
        s.offset = r.offset;
        s.latitude = r.latitude_deg.value_or(0);
        s.longitude = r.longitude_deg.value_or(0);
        s.frequency = frequency_tenths(r.frequency_khz);
        s.file = file_;
        s.elevation_m = r.elevation_m.value_or(0);
        s.kind = r.kind;
        store_.add(s, r.ident, r.name);
        return;
    }
    const std::string_view text = r.text.value_or(std::string_view{});
    const CheckSet found = text_findings(r.kind, r.frequency_khz, text, options_);
    bool any = false;
    for (const bool f : found) any = any || f;
    // Text records without a finding are dropped here, which keeps the store from growing with
    // them.
    if (!any) return;
    TextRecord t;
    t.offset = r.offset;
    t.file = file_;
    t.kind = r.kind;
    t.frequency_khz = r.frequency_khz;
    t.text.assign(text);
    t.findings = found;
    t.page_record = page_record;
    store_.texts.push_back(std::move(t));
}

namespace {

// The findings as the page's data: the checks, then one entry per finding
// in four columns (the record, the check, the other record or -1, the
// message), records by their place on the page.
class PageFindings {
public:
    explicit PageFindings(const WriterContext& c) : c_(c) {}
    void begin() {}
    void finding(const Finding& f) {
        const StationStore& store = c_.run.store();
        separate();
        // subject is an index into the texts or into the stations, as f.text tells; both lead to a
        // page number.
        const std::uint32_t record = f.text ? store.texts[f.subject].page_record : store.page_records[f.subject];
        print::StringSink records{records_};
        worldexport::write_number(records, record);
        print::StringSink checks{checks_};
        worldexport::write_number(checks, static_cast<unsigned>(f.check));
        print::StringSink others{others_};
        if (f.other) {
            worldexport::write_number(others, store.page_records[*f.other]);
        } else {
            // Page numbers are unsigned, so -1 cannot be mistaken for one, and the column keeps
            // its length.
            others_ += "-1";
        }
        print::StringSink messages{messages_};
        // The message is made valid UTF-8 before it is escaped, since the paths it is built with
        // may not be.
        worldexport::write_json_string(messages, worldexport::valid_utf8(finding_message(c_.run, c_.paths, f)),
                                       worldexport::TextEncoding::utf8);
    }
    void end(const FindingCounts&) {}

    // The parts of one finding share a position across the four arrays. Two findings on records 3
    // and 7, the second against record 5, give record [3,7] and other [-1,5].
    std::string json() const {
        std::string j = "{\"checks\":[";
        for (std::size_t i = 0; i < kChecks.size(); ++i) {
            if (i > 0) j += ',';
            j += "{\"name\":\"";
            j += kChecks[i].name;
            j += "\",\"severity\":\"";
            j += severity_name(kChecks[i].severity);
            j += "\"}";
        }
        j += "],\"record\":[" + records_ + "],\"check\":[" + checks_ + "],\"other\":[" + others_ +
             "],\"message\":[" + messages_ + "]}";
        return j;
    }

private:
    // Called once at the start of each finding: no comma before the first, one in all four columns
    // before every later one, which keeps them aligned.
    void separate() {
        if (first_) {
            first_ = false;
            return;
        }
        records_ += ',';
        checks_ += ',';
        others_ += ',';
        messages_ += ',';
    }

    // Held by reference, so the context must outlive this object.
    const WriterContext& c_;
    bool first_ = true;
    std::string records_, checks_, others_, messages_;
};

template <class Writer>
FindingCounts write_with(const WriterContext& context) {
    Writer writer(context);
    FindingCounts counts;
    writer.begin();
    context.run.for_each([&](const Finding& f) {
        switch (check_info(f.check).severity) {
            case Severity::error: ++counts.error; break;
            case Severity::warning: ++counts.warning; break;
            case Severity::info: ++counts.info; break;
        }
        writer.finding(f);
    });
    writer.end(counts);
    return counts;
}

FindingCounts write_page(const WriterContext& context, worldexport::HtmlPageWriter& page) {
    PageFindings findings(context);
    FindingCounts counts;
    context.run.for_each([&](const Finding& f) {
        switch (check_info(f.check).severity) {
            case Severity::error: ++counts.error; break;
            case Severity::warning: ++counts.warning; break;
            case Severity::info: ++counts.info; break;
        }
        findings.finding(f);
    });
    // json() is called only after the last finding, when the columns are full, and the data is
    // handed over before the page is ended.
    page.add_data("findings", findings.json());
    page.end();
    return counts;
}

}  // namespace

int write_findings(const CheckCommand& command, const StationStore& store, print::Output& out, std::FILE* err,
                   worldexport::HtmlPageWriter* page) {
    const FindingRun run(store, command.options);
    const WriterContext context(out, run, command.paths);
    FindingCounts counts;
    switch (command.format) {
        case Format::text: counts = write_with<TextWriter>(context); break;
        case Format::csv: counts = write_with<CsvFindingWriter>(context); break;
        case Format::jsonl: counts = write_with<JsonlFindingWriter>(context); break;
        case Format::geojson: counts = write_with<GeojsonFindingWriter>(context); break;
        case Format::html: counts = write_page(context, *page); break;
    }
    if (!out.flush()) {
        std::fprintf(err, "worldcheck: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 1;
    }
    const auto fail_on = command.options.fail_on;
    if (!fail_on) return 0;
    // Errors count at any threshold. With 0 errors, 2 warnings and 5 infos the result is 0 for
    // error, 4 for warning and 4 for info.
    const bool fails = counts.error > 0 || (*fail_on != Severity::error && counts.warning > 0) ||
                       (*fail_on == Severity::info && counts.info > 0);
    return fails ? 4 : 0;
}

}  // namespace worldcheck
