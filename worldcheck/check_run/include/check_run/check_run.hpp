// The run of worldcheck: every file walked as worldexport walks it (damage
// told in the same words), its records kept, the checks made over them all
// as one set, and the findings written in the format asked for. The status
// is the first that applies of: 1 a file could not be opened or read, or
// the output not written; 3 damage (what was read whole is still checked)
// or a file that is no world (told in one line, the others still checked);
// 4 a finding at or above --fail-on; 0.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "check_page/check_page.hpp"
#include "check_run/check_command.hpp"
#include "check_run/known_findings.hpp"
#include "checks/station_store.hpp"
#include "page/html_page_writer.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"

namespace worldcheck {

// The walk's consumer: stations into the store, text records with a
// finding of their own beside them; for the html format, every record to
// the page as well, and where each went on it.
class RecordKeeper {
public:
    RecordKeeper(StationStore& store, const CheckOptions& options, page::HtmlPageWriter* page)
        : store_(store), options_(options), page_(page) {}
    void set_file(std::uint16_t file) { file_ = file; }
    void operator()(const records::ExportRecord& r);

private:
    StationStore& store_;
    const CheckOptions& options_;
    page::HtmlPageWriter* page_;
    std::uint16_t file_ = 0;
    std::uint32_t page_records_ = 0;
};

// Checks what was kept and writes the findings (onto the page, for the
// html format), but for those known (when given), which are counted;
// returns the status the findings give (0 or 4) or 1 when the output
// failed.
int write_findings(const CheckCommand& command, const StationStore& store, const KnownFindings* known,
                   print::Output& out, std::FILE* err, page::HtmlPageWriter* page);

// The known findings of --known, or the status to stop with (2, told on
// err) when its file cannot be read or holds what is no id.
std::optional<KnownFindings> read_known(const std::string& path, std::FILE* err);

template <class Opener = walk::OpenPath>
int run_check(const CheckCommand& command, print::Output& out, std::FILE* err, Opener open = {}) {
    // The known findings first: a list that cannot be read stops the run
    // before anything is written.
    std::optional<KnownFindings> known;
    if (command.known_path) {
        known = read_known(*command.known_path, err);
        if (!known) return 2;
    }
    StationStore store;
    std::optional<page::HtmlPageWriter> page;
    if (command.format == Format::html) {
        page.emplace(out, command.paths);
        page->use_assets(findings_page_assets());
    }
    RecordKeeper keeper(store, command.options, page ? &*page : nullptr);
    bool failed = false;
    bool damaged = false;
    bool read_a_world = false;
    for (std::size_t i = 0; i < command.paths.size(); ++i) {
        const std::string& path = command.paths[i];
        world::WorldFile file;
        errno = 0;
        if (!open(file, path)) {
            const int error_number = errno;
            std::fprintf(err, "worldcheck: %s: cannot open: %s\n", path.c_str(),
                         error_number != 0 ? std::strerror(error_number) : "not a readable file");
            failed = true;
            continue;
        }
        if (walk::told_not_a_world(file, err, "worldcheck")) {
            damaged = true;
            continue;
        }
        keeper.set_file(static_cast<std::uint16_t>(i));
        // Of the formats only the page writes the records' digests.
        file.stream().set_digests(command.format == Format::html);
        const auto outcome = walk::walk_file(file, out, keeper, err, "worldcheck");
        read_a_world = true;
        if (outcome == walk::FileOutcome::damaged) damaged = true;
        if (outcome == walk::FileOutcome::unreadable) failed = true;
    }
    // Text that could read no world would be a summary of nothing, which
    // reads as a clean bill: the messages above are all there is to say.
    // The other formats stay documents their readers can open.
    if (!read_a_world && command.format == Format::text) return failed ? 1 : 3;
    const int findings = write_findings(command, store, known ? &*known : nullptr, out, err, page ? &*page : nullptr);
    if (failed || findings == 1) return 1;
    if (damaged) return 3;
    return findings;
}

}  // namespace worldcheck
