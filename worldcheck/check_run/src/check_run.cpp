#include "check_run/check_run.hpp"

#include "check_page/check_page.hpp"
#include "checks/findings.hpp"
#include "checks/record_checks.hpp"
#include "records/record_kind_name.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

void RecordKeeper::operator()(const records::ExportRecord& r) {
    const std::uint32_t page_record = page_records_;
    if (page_ != nullptr) {
        page_->record(r);
        ++page_records_;
    }
    if (records::is_station(r.kind)) {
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
FindingCounts write_with(Writer& writer, const WriterContext& context) {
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

template <class Writer>
FindingCounts write_with(const WriterContext& context) {
    Writer writer(context);
    return write_with(writer, context);
}

FindingCounts write_page(const WriterContext& context, page::HtmlPageWriter& page) {
    PageFindingWriter writer(context, page, context.run.store().page_records);
    return write_with(writer, context);
}

}  // namespace

int write_findings(const CheckCommand& command, const StationStore& store, print::Output& out, std::FILE* err,
                   page::HtmlPageWriter* page) {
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
    const bool fails = counts.error > 0 || (*fail_on != Severity::error && counts.warning > 0) ||
                       (*fail_on == Severity::info && counts.info > 0);
    return fails ? 4 : 0;
}

}  // namespace worldcheck
