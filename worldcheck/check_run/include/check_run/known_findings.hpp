// The findings a user has judged (a platform at sea indeed, two idents on
// purpose), by their ids, read from the file --known names, so that a run
// leaves them out and only counts them. The file is one of:
//   - ids one a line (blank lines and lines starting with '#' are passed
//     over), as the findings page downloads them;
//   - worldcheck's own CSV, or any CSV whose header has an "id" column;
//   - worldcheck's own JSON Lines, or any whose objects have an "id".
// The first line that is not blank tells which: '{' opens JSON Lines, a
// header with a field "id" a CSV. An id is the 16 hex digits worldcheck
// writes (in either case); anything else there is an error, told with its
// line, so that a list cut or mangled is not taken as fewer findings.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace worldcheck {

class KnownFindings {
public:
    // The ids of text, or the error "LINE: what is wrong".
    static KnownFindings read(std::istream& text, std::string& error);

    bool contains(std::uint64_t id) const;
    std::size_t size() const { return ids_.size(); }
    bool ok() const { return ok_; }

private:
    std::vector<std::uint64_t> ids_;  // sorted, each once
    bool ok_ = false;
};

// The value of 16 hex digits, or none.
std::optional<std::uint64_t> parse_finding_id(std::string_view text);

}  // namespace worldcheck
