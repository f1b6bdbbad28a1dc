// The change lines the plan writes into a temporary file come back whole
// and in order, however they fall across the blocks they are copied in,
// the longest text included: the same bytes as the lines printed straight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/change_line.hpp"
#include "planner/change_text.hpp"
#include "print/output.hpp"
#include "support/temp_files.hpp"

namespace {

struct TextCase {
    std::string name;
    std::vector<worldpatch::ChangeLine> lines;
};

worldpatch::ChangeLine line(std::uint64_t offset, std::string after) {
    return {{records::RecordKind::vor, offset}, "name", "\"OLD\"", std::move(after), {}};
}

std::vector<worldpatch::ChangeLine> many(std::size_t n, std::size_t long_at, std::size_t long_size) {
    std::vector<worldpatch::ChangeLine> lines;
    for (std::size_t i = 0; i < n; ++i) {
        lines.push_back(line(40 * i, i == long_at ? std::string(long_size, 'x') : "\"NEW" + std::to_string(i) + "\""));
    }
    return lines;
}

TEST(PatchChangeText, TheLinesComeBackAsPrintedStraight) {
    const std::vector<TextCase> cases = {
        {"no line", {}},
        {"one line", many(1, 1, 0)},
        {"lines over many blocks of 64 KiB", many(20000, 20000, 0)},
        {"a line longer than a block, between others", many(3000, 1500, 200000)},
        {"a line longer than a block, last", many(10, 9, 70000)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const support::TempFile straight_file;
        {
            print::Output straight(straight_file.file());
            for (const worldpatch::ChangeLine& l : c.lines) worldpatch::print_change_line(straight, l);
        }
        worldpatch::ChangeText text;
        if (!text.whole()) GTEST_SKIP() << "the system gives no temporary file";
        // In pieces, as the plan adds a record's lines at a time.
        for (std::size_t i = 0; i < c.lines.size(); i += 3) {
            text.add({c.lines.begin() + static_cast<std::ptrdiff_t>(i),
                      c.lines.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, c.lines.size()))});
        }
        EXPECT_EQ(text.lines(), c.lines.size());
        const support::TempFile copied_file;
        {
            print::Output copied(copied_file.file());
            EXPECT_EQ(text.copy_to(copied), c.lines.size());
        }
        EXPECT_TRUE(text.whole());
        EXPECT_EQ(copied_file.content(), straight_file.content());
    }
}

}  // namespace
