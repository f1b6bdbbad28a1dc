// Runs the exporter in-process on world files, with its output and its
// standard error captured as bytes, for each format by name.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/output.hpp"
#include "worldexport/csv_writer.hpp"
#include "worldexport/export_run.hpp"
#include "worldexport/geojson_writer.hpp"
#include "worldexport/jsonl_writer.hpp"

namespace support {

struct ExportResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string read_back(std::FILE* f) {
    std::string bytes;
    std::fflush(f);
    std::rewind(f);
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
    std::fclose(f);
    return bytes;
}

// Runs export_files with a writer made on the output; make_writer(out)
// returns it.
template <class Writer, class Opener = worldexport::OpenPath>
ExportResult export_with(const std::vector<std::string>& paths, Opener open = {}) {
    std::FILE* out_file = std::tmpfile();
    std::FILE* err_file = std::tmpfile();
    if (out_file == nullptr || err_file == nullptr) throw std::runtime_error("tmpfile failed");
    ExportResult r;
    {
        world::Output out(out_file);
        Writer writer(out);
        r.status = worldexport::export_files(paths, writer, out, err_file, open);
    }
    r.out = read_back(out_file);
    r.err = read_back(err_file);
    return r;
}

inline const std::vector<std::string> kFormats{"csv", "jsonl", "geojson"};

inline ExportResult export_in_process(const std::string& format, const std::vector<std::string>& paths) {
    if (format == "csv") return export_with<worldexport::CsvWriter>(paths);
    if (format == "jsonl") return export_with<worldexport::JsonlWriter>(paths);
    if (format == "geojson") return export_with<worldexport::GeojsonWriter>(paths);
    throw std::invalid_argument("no format " + format);
}

}  // namespace support
