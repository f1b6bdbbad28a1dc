// Runs the exporter in-process on world files, with its output and its
// standard error captured as bytes, for each format by name.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_files.hpp"
#include "print/output.hpp"
#include "formats/csv_writer.hpp"
#include "run/export_run.hpp"
#include "formats/geojson_seq_writer.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/jsonl_writer.hpp"

namespace support {

struct ExportResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs export_files with a writer made on the output; make_writer(out)
// returns it.
template <class Writer, class Opener = worldexport::OpenPath>
ExportResult export_with(const std::vector<std::string>& paths, Opener open = {}) {
    const TempFile out_file;
    const TempFile err_file;
    ExportResult r;
    {
        print::Output out(out_file.file());
        Writer writer(out);
        r.status = worldexport::export_files(paths, writer, out, err_file.file(), open);
    }
    r.out = out_file.content();
    r.err = err_file.content();
    return r;
}

inline const std::vector<std::string> kFormats{"csv", "jsonl", "geojson", "geojsonseq"};

inline ExportResult export_in_process(const std::string& format, const std::vector<std::string>& paths) {
    if (format == "csv") return export_with<worldexport::CsvWriter>(paths);
    if (format == "jsonl") return export_with<worldexport::JsonlWriter>(paths);
    if (format == "geojson") return export_with<worldexport::GeojsonWriter>(paths);
    if (format == "geojsonseq") return export_with<worldexport::GeojsonSeqWriter>(paths);
    throw std::invalid_argument("no format " + format);
}

}  // namespace support
