// worldcheck in-process on any bytes: the first byte picks the format (text,
// CSV, JSON Lines, GeoJSON), whether the file is checked twice in one run
// (two files, so that every station pairs with its copy) and whether at-sea
// is made (its land index takes a while to build, so only some inputs ask
// for it); the rest is the world file. However damaged the file, the status
// is 0, 3 or 4, and the output is what its format promises: text lines
// ended and the summary last (nothing for a file that is no world), CSV rows of the eleven columns under the
// header (a strict RFC 4180 reader), each JSON Lines line an object with an
// id, GeoJSON one whole collection (nlohmann-json).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "check_run/check_run.hpp"
#include "fuzz_input.hpp"
#include "output_checks.hpp"
#include "print/output.hpp"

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

void check_text(const std::string& output, int status) {
    // A file that is no world is told on standard error alone (status 3).
    if (output.empty()) {
        if (status != 3) __builtin_trap();
        return;
    }
    static const std::regex kSummary("[0-9]+ errors?, [0-9]+ warnings?, [0-9]+ info\n");
    fuzz_checks::check_summary_line(output, kSummary);
}

void check_csv(const std::string& output) {
    const auto rows = fuzz_checks::csv_rows(output);
    if (rows[0].empty() || rows[0].back() != "id") __builtin_trap();
}

void check_jsonl(const std::string& output) {
    fuzz_checks::each_jsonl_object(output, [](const nlohmann::json& finding) {
        if (!finding.contains("id") || !finding["id"].is_string()) __builtin_trap();
    });
}

void check_geojson(const std::string& output) {
    const auto collection = nlohmann::json::parse(output, nullptr, false);
    if (collection.is_discarded() || !collection.is_object()) __builtin_trap();
    const auto features = collection.find("features");
    if (features == collection.end() || !features->is_array()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    worldcheck::CheckCommand command;
    command.format = static_cast<worldcheck::Format>(choice % 4);  // text, csv, jsonl, geojson
    // Bit 2: the same file twice; bit 3: at-sea too.
    command.paths = (choice & 4) != 0 ? std::vector<std::string>{"fuzz.scx", "again.scx"}
                                      : std::vector<std::string>{"fuzz.scx"};
    if ((choice & 8) == 0) command.options.enabled[static_cast<std::size_t>(worldcheck::Check::at_sea)] = false;
    command.options.fail_on = worldcheck::Severity::warning;
    static std::FILE* const err = std::fopen(fuzz::null_device(), "w");
    static fuzz::OutputCapture capture;
    std::FILE* sink = capture.open();
    if (sink == nullptr || err == nullptr) __builtin_trap();
    int status = -1;
    {
        print::Output out(sink);
        status = worldcheck::run_check(command, out, err, OpenFuzzBytes{data + 1, size - 1});
    }
    const std::string output = capture.text();
    if (status != 0 && status != 3 && status != 4) __builtin_trap();
    switch (command.format) {
        case worldcheck::Format::text: check_text(output, status); break;
        case worldcheck::Format::csv: check_csv(output); break;
        case worldcheck::Format::jsonl: check_jsonl(output); break;
        default: check_geojson(output); break;
    }
    return 0;
}
