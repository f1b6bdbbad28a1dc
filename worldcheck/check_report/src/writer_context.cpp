/*
 * Gathers what the finding writers share: a valid UTF-8 copy of each path, and a flag that is
 * false once any path needed changing.
 */
#include "encoding/valid_utf8.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

WriterContext::WriterContext(print::Output& o, const FindingRun& r, const std::vector<std::string>& p)
    : out(o), run(r), paths(p), text(r, p) {
    for (const std::string& path : paths) {
        valid_paths.push_back(encoding::valid_utf8(path));
        messages_valid = messages_valid && valid_paths.back() == path;
    }
}

}  // namespace worldcheck
