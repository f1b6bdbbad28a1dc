/*
 * Keeps what the checks need from the records of a run, then makes the checks and writes the
 * findings. RecordKeeper is called once per record while the files are walked: stations go into
 * the store, other records only when their text has a finding. After the walk write_findings
 * builds a FindingRun over that store, picks the writer for the format and sends it the findings
 * that are not known. The severities counted on the way decide the status.
 */
#include "check_run/check_run.hpp"

#include <fstream>

#include "port/utf8_path.hpp"

#include "check_page/check_page.hpp"
#include "checks/finding_text.hpp"
#include "checks/findings.hpp"
#include "checks/record_checks.hpp"
#include "records/record_kind_name.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

void RecordKeeper::operator()(const records::ExportRecord& r) {
    // Taken before the count goes up, so the first record is number 0 on the page.
    const std::uint32_t page_record = page_records_;
    if (page_ != nullptr) {
        page_->record(r);
        ++page_records_;
    }
    if (records::is_station(r.kind)) {
        // Pushed in step with store_.add, so that a station's index in the store also finds its
        // page record.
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

template <class Writer>
FindingCounts write_with(Writer& writer, const WriterContext& context, const KnownFindings* known) {
    FindingCounts counts;
    // Set only when a list was given, so that 0 left out differs from no list at all.
    if (known != nullptr) counts.known = 0;
    writer.begin();
    context.run.for_each([&](const Finding& f) {
        // A known finding is counted apart and skips the severities, so it cannot cause status 4.
        if (known != nullptr && known->contains(finding_id(context.run.store(), f).value)) {
            ++*counts.known;
            return;
        }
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

template <class Writer>
FindingCounts write_with(const WriterContext& context, const KnownFindings* known) {
    Writer writer(context);
    return write_with(writer, context, known);
}

FindingCounts write_page(const WriterContext& context, page::HtmlPageWriter& page, const KnownFindings* known) {
    PageFindingWriter writer(context, page, context.run.store().page_records);
    return write_with(writer, context, known);
}

}  // namespace

int write_findings(const CheckCommand& command, const StationStore& store, const KnownFindings* known,
                   print::Output& out, std::FILE* err, page::HtmlPageWriter* page) {
    const FindingRun run(store, command.options);
    const WriterContext context(out, run, command.paths);
    FindingCounts counts;
    switch (command.format) {
        case Format::text: counts = write_with<TextWriter>(context, known); break;
        case Format::csv: counts = write_with<CsvFindingWriter>(context, known); break;
        case Format::jsonl: counts = write_with<JsonlFindingWriter>(context, known); break;
        case Format::geojson: counts = write_with<GeojsonFindingWriter>(context, known); break;
        // run_check creates the page just for html, so page is not null here.
        case Format::html: counts = write_page(context, *page, known); break;
    }
    // Flushed before the status is worked out: a failed write gives 1 even when there are findings
    // to fail on.
    if (!out.flush()) {
        std::fprintf(err, "worldcheck: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 1;
    }
    const auto fail_on = command.options.fail_on;
    if (!fail_on) return 0;
    // Graver severities count as well: with fail_on at warning, 1 warning or 1 error gives 4,
    // while 20 infos give 0.
    const bool fails = counts.error > 0 || (*fail_on != Severity::error && counts.warning > 0) ||
                       (*fail_on == Severity::info && counts.info > 0);
    return fails ? 4 : 0;
}

std::optional<KnownFindings> read_known(const std::string& path, std::FILE* err) {
    std::ifstream in(port::path_from_utf8(path), std::ios::binary);
    if (!in) {
        const int error_number = errno;
        std::fprintf(err, "worldcheck: --known %s: cannot open: %s\n", path.c_str(),
                     error_number != 0 ? std::strerror(error_number) : "not a readable file");
        return std::nullopt;
    }
    std::string error;
    KnownFindings known = KnownFindings::read(in, error);
    if (!known.ok()) {
        // error opens with its line number, so the message reads PATH:LINE: what is wrong.
        std::fprintf(err, "worldcheck: --known %s:%s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return known;
}

}  // namespace worldcheck
