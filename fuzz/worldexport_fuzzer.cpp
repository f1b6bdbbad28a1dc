// The exporter on any bytes, in every format: the first byte picks the
// format (and whether the file is exported twice in one run), the rest is
// the world file. However damaged the file, the status is 0, 1 or 3 and the
// output parses in its format: JSON Lines line by line and GeoJSON whole
// with nlohmann-json (the GeoJSON input also as a text sequence, feature by
// feature), CSV with a strict RFC 4180 reader, the SVG map with
// libxml2, which refuses anything XML 1.0 cannot hold (where a build lacks
// libxml2, the map is only checked to be one whole document).
#include <nlohmann/json.hpp>
#ifdef WORLDEXPORT_FUZZ_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/csv_writer.hpp"
#include "formats/geojson_seq_writer.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "fuzz_input.hpp"
#include "output_checks.hpp"
#include "map/svg_map_writer.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "walk/record_walk.hpp"

namespace {

struct OpenFuzzBytes {
    const std::uint8_t* data;
    std::size_t size;
    bool operator()(world::WorldFile& file, const std::string& path) const {
        static const fuzz::InputFile input;
        std::FILE* in = input.open(data, size);
        if (in == nullptr) __builtin_trap();
        return file.open(in, path.c_str());
    }
};

template <class Writer, class... WriterArgs>
std::string export_bytes(const std::vector<std::string>& paths, const OpenFuzzBytes& open,
                         const WriterArgs&... writer_args) {
    static std::FILE* const err = std::fopen(fuzz::null_device(), "w");
    static fuzz::OutputCapture capture;
    std::FILE* sink = capture.open();
    if (sink == nullptr || err == nullptr) __builtin_trap();
    int status = -1;
    {
        print::Output out(sink);
        Writer writer(out, writer_args...);
        status = walk::walk_files(paths, writer, out, err, open);
    }
    std::string output = capture.text();
    if (status != 0 && status != 1 && status != 3) __builtin_trap();
    return output;
}

void check_csv(const std::string& output) {
    // The header row is always there, and every row as wide as it.
    if (fuzz_checks::csv_rows(output)[0].size() != records::kExportFieldCount) __builtin_trap();
}

void check_jsonl(const std::string& output) {
    fuzz_checks::each_jsonl_object(output, [](const nlohmann::json& record) {
        if (record.size() != records::kExportFieldCount) __builtin_trap();
    });
}

void check_geojson(const std::string& output) {
    const auto collection = nlohmann::json::parse(output, nullptr, false);
    if (collection.is_discarded() || !collection.is_object()) __builtin_trap();
    const auto features = collection.find("features");
    if (features == collection.end() || !features->is_array()) __builtin_trap();
}

// RFC 8142: every text preceded by RS and ended by LF, each a JSON object.
void check_geojsonseq(const std::string& output) {
    if (!output.empty() && output.front() != '\x1e') __builtin_trap();
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t next = std::min(output.find('\x1e', at + 1), output.size());
        if (output[next - 1] != '\n') __builtin_trap();
        const auto feature = nlohmann::json::parse(output.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                                   output.begin() + static_cast<std::ptrdiff_t>(next), nullptr, false);
        if (!feature.is_object()) __builtin_trap();
        at = next;
    }
}

void check_svg(const std::string& output) {
    if (!output.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ") || !output.ends_with("</svg>\n")) {
        __builtin_trap();
    }
#ifdef WORLDEXPORT_FUZZ_LIBXML2
    xmlDocPtr doc = xmlReadMemory(output.data(), static_cast<int>(output.size()), "map.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) __builtin_trap();
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr || xmlStrcmp(root->name, BAD_CAST "svg") != 0) __builtin_trap();
    xmlFreeDoc(doc);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const OpenFuzzBytes open{data + 1, size - 1};
    // Bit 2: the same file twice in one run, as several files are.
    const std::vector<std::string> paths = (choice & 4) != 0 ? std::vector<std::string>{"fuzz.scx", "again.scx"}
                                                             : std::vector<std::string>{"fuzz.scx"};
    switch (choice % 4) {
        case 0: check_csv(export_bytes<formats::CsvWriter>(paths, open)); break;
        case 1: check_jsonl(export_bytes<formats::JsonlWriter>(paths, open)); break;
        case 2:
            check_geojson(export_bytes<formats::GeojsonWriter>(paths, open));
            check_geojsonseq(export_bytes<formats::GeojsonSeqWriter>(paths, open));
            break;
        default: check_svg(export_bytes<worldexport::SvgMapWriter>(paths, open, paths)); break;
    }
    return 0;
}
