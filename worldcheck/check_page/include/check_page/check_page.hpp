// worldcheck's html format: the export's page of the records (the same
// writer, every record of the run on it) with the findings on it, as a
// member "findings" of the page's data that worldcheck's own part of the
// script (worldcheck/check_page/assets/findings.js) reads: the checks, then per finding the
// record, the check, the other record of a pair or -1, the message and the
// id, records by their place in the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checks/findings.hpp"
#include "page/html_page_writer.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

// The export's page with worldcheck's part of the script and its style,
// made by the page's generator into check_page_assets.cpp.
page::HtmlPageWriter::Assets findings_page_assets();

// A writer of the findings as the other formats' (begin, finding, end), onto
// a page the records already went to; end() writes the page. page_records
// gives each station its place on the page, by station, and each text
// record its own.
class PageFindingWriter {
public:
    PageFindingWriter(const WriterContext& c, page::HtmlPageWriter& page,
                      const std::vector<std::uint32_t>& station_records);
    void begin() {}
    void finding(const Finding& f);
    void end(const FindingCounts&);

private:
    void separate();

    const WriterContext& c_;
    page::HtmlPageWriter& page_;
    const std::vector<std::uint32_t>& station_records_;
    bool first_ = true;
    std::int64_t last_record_ = 0;
    std::string records_, checks_, others_, distances_, ids_;
};

}  // namespace worldcheck
