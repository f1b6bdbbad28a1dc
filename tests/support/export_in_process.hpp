// Runs the exporter in-process on world files, with its output and its
// standard error captured as bytes, for each format by name.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/csv_writer.hpp"
#include "formats/geojson_seq_writer.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "map/svg_map_writer.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"
#include "support/temp_files.hpp"

namespace support {

struct ExportResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The writer on the output; the map names the run's paths in its title.
template <class Writer>
Writer make_writer(print::Output& out, const std::vector<std::string>& paths) {
    if constexpr (std::is_constructible_v<Writer, print::Output&, std::vector<std::string>>) {
        return Writer(out, paths);
    } else {
        return Writer(out);
    }
}

// Runs walk_files with a writer made on the output.
template <class Writer, class Opener = walk::OpenPath>
ExportResult export_with(const std::vector<std::string>& paths, Opener open = {}) {
    const TempFile out_file;
    const TempFile err_file;
    ExportResult r;
    {
        print::Output out(out_file.file());
        Writer writer = make_writer<Writer>(out, paths);
        r.status = walk::walk_files(paths, writer, out, err_file.file(), open);
    }
    r.out = out_file.content();
    r.err = err_file.content();
    return r;
}

// The data formats, which support::rows_from reads back.
inline const std::vector<std::string> kFormats{"csv", "jsonl", "geojson", "geojsonseq"};
// Those and the map.
inline const std::vector<std::string> kAllFormats{"csv", "jsonl", "geojson", "geojsonseq", "svg"};

template <class Opener = walk::OpenPath>
ExportResult export_in_process(const std::string& format, const std::vector<std::string>& paths, Opener open = {}) {
    if (format == "csv") return export_with<formats::CsvWriter>(paths, open);
    if (format == "jsonl") return export_with<formats::JsonlWriter>(paths, open);
    if (format == "geojson") return export_with<formats::GeojsonWriter>(paths, open);
    if (format == "geojsonseq") return export_with<formats::GeojsonSeqWriter>(paths, open);
    if (format == "svg") return export_with<worldexport::SvgMapWriter>(paths, open);
    throw std::invalid_argument("no format " + format);
}

}  // namespace support
