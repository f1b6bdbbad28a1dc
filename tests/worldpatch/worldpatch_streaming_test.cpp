// The planner's memory: the rows of an edits file are checked as they come,
// and only the values that change a record are kept past their row, so that
// the unedited export of a world fed back keeps none, however many rows it
// has; a stream is read a block at a time. Edits held whole (and read twice,
// for the records they name) and edits read once against every record give
// the same result to the byte, refusals and all; and the refusals kept are
// the first by line, in whatever order they are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "edits/edits_input.hpp"
#include "fixture/sample_worlds.hpp"
#include "planner/patch_world.hpp"
#include "planner/refusal_list.hpp"
#include "print/output.hpp"
#include "support/export_in_process.hpp"
#include "support/one_of_each_world.hpp"
#include "support/temp_files.hpp"

namespace {

// Held whole, or read a row at a time against every record.
constexpr std::size_t kHeldWhole = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kReadOnce = 0;

struct Planned {
    worldpatch::PatchResult result;
    std::vector<std::uint8_t> bytes;  // as patched
    std::string told;  // the change lines, then each refusal as "line: reason"
};

Planned plan(const std::vector<std::uint8_t>& world, worldpatch::EditsInput& edits, std::size_t held) {
    const support::TempFile out_file;
    const support::TempFile err_file;
    Planned p;
    p.bytes = world;
    {
        print::Output out(out_file.file());
        p.result = worldpatch::patch_world(p.bytes, "world.scx", edits, held, out, err_file.file());
        p.result.changes.print(out);
    }
    p.told = out_file.content() + err_file.content();
    for (const worldpatch::EditsRefusal& r : p.result.refusals) p.told += std::to_string(r.line) + ": " + r.reason + "\n";
    return p;
}

Planned plan(const std::vector<std::uint8_t>& world, const std::string& edits, std::size_t held) {
    worldpatch::EditsInput input(edits);
    return plan(world, input, held);
}

std::string exported(const std::vector<std::uint8_t>& world, const std::string& format) {
    const support::TempFile file;
    std::fwrite(world.data(), 1, world.size(), file.file());
    std::fflush(file.file());
    const support::ExportResult r = support::export_in_process(format, {file.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::vector<std::uint8_t> large_world(std::size_t bytes) { return fixture::large_navaid_world(bytes, 3).bytes(); }

TEST(PatchStreaming, TheUneditedExportKeepsNoValue) {
    const std::vector<std::uint8_t> world = large_world(150000);
    for (const std::string format : {"csv", "jsonl"}) {
        const std::string edits = exported(world, format);
        ASSERT_GT(edits.size(), 300000u);
        // Every row twice: a row that names a record again with the same
        // values keeps nothing either.
        const std::string body = format == "csv" ? edits.substr(edits.find('\n') + 1) : edits;
        for (const std::string& fed : {edits, edits + body}) {
            for (const std::size_t held : {kReadOnce, kHeldWhole}) {
                SCOPED_TRACE(format + (held == kReadOnce ? " read once" : " held whole") +
                             (fed.size() > edits.size() ? ", every row twice" : ""));
                const Planned p = plan(world, fed, held);
                EXPECT_EQ(p.result.refusal_count, 0u) << p.told;
                EXPECT_TRUE(p.result.changes.empty());
                EXPECT_EQ(p.result.values_kept, 0u);
                EXPECT_TRUE(p.bytes == world);
            }
        }
    }
}

// The count is of the values kept, no more: three names changed in the
// export keep three values, one for each, and change three records.
TEST(PatchStreaming, AnEditedExportKeepsTheValuesThatChange) {
    const std::vector<std::uint8_t> world = large_world(150000);
    std::string edits = exported(world, "csv");
    std::size_t line_start = 0;
    for (int row = 0; row < 1000; ++row) line_start = edits.find('\n', line_start) + 1;
    for (int changed = 0; changed < 3; ++changed) {
        // file,kind,offset,ident,name,...: the name is the fifth field.
        std::size_t at = line_start;
        for (int comma = 0; comma < 4; ++comma) at = edits.find(',', at) + 1;
        // Built anew rather than insert(): GCC 12 at -O3 warns falsely
        // (-Wrestrict) on a literal inserted into a string.
        edits = edits.substr(0, at) + 'Q' + edits.substr(at);
        for (int row = 0; row < 500; ++row) line_start = edits.find('\n', line_start) + 1;
    }
    for (const std::size_t held : {kReadOnce, kHeldWhole}) {
        const Planned p = plan(world, edits, held);
        EXPECT_EQ(p.result.refusal_count, 0u) << p.told;
        EXPECT_EQ(p.result.changes.size(), 3u) << p.told;
        EXPECT_EQ(p.result.values_kept, 3u);
    }
}

// A stream is read a block at a time, whatever the size of the edits; held
// whole, it takes the room of the edits.
TEST(PatchStreaming, AStreamIsReadInBlocks) {
    const std::vector<std::uint8_t> world = large_world(400000);
    const std::string edits = exported(world, "jsonl");
    ASSERT_GT(edits.size(), 2000000u);
    for (const std::size_t held : {kReadOnce, kHeldWhole}) {
        const support::TempFile file;
        std::fwrite(edits.data(), 1, edits.size(), file.file());
        std::fflush(file.file());
        std::rewind(file.file());
        worldpatch::EditsInput input(file.file());
        const Planned p = plan(world, input, held);
        EXPECT_EQ(input.error(), 0);
        EXPECT_EQ(p.result.refusal_count, 0u) << p.told;
        EXPECT_TRUE(p.bytes == world);
        if (held == kReadOnce) {
            EXPECT_LE(input.room(), std::size_t{4} << 16);
        } else {
            EXPECT_GT(input.room(), edits.size());
        }
    }
}

// Edits with the offsets of the one-of-each world put in.
std::string with_offsets(std::string text, const support::FieldWorld& w) {
    const std::vector<std::pair<std::string, std::uint32_t>> names = {
        {"@VOR@", w.vor}, {"@COURSE@", w.course}, {"@NDB@", w.ndb}, {"@PLACEMENT@", w.placement}, {"@ATIS@", w.atis}};
    for (const auto& [name, offset] : names) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), std::to_string(offset));
    }
    return text;
}

// The cases where what earlier rows gave decides: both ways must agree on
// every byte, every refusal and every change.
TEST(PatchStreaming, HeldWholeAndReadOnceAgree) {
    const support::FieldWorld w;
    const std::vector<std::uint8_t> world = w.w.bytes();
    std::string many_refusals = "offset,kind,name\n";
    for (int i = 0; i < 150; ++i) many_refusals += i % 3 == 0 ? "@VOR@,vor,X\n@VOR@,vor,Y\n" : "1,vor,X\n";
    struct Case {
        std::string edits;
        std::string told;  // a part of what is told; empty: nothing is
    };
    const std::vector<Case> cases = {
        {"offset,kind,name\n@VOR@,vor,X\n@VOR@,vor,Y\n", "3: vor @VOR@: name \"Y\" where line 2 gives \"X\""},
        {"offset,kind,name\n@VOR@,vor,ALDERMOOR\n@VOR@,vor,Y\n", "3: vor @VOR@: name \"Y\" where line 2 gives \"ALDERMOOR\""},
        {"offset,kind,name\n@VOR@,vor,Y\n@VOR@,vor,ALDERMOOR\n", "3: vor @VOR@: name \"ALDERMOOR\" where line 2 gives \"Y\""},
        {"offset,kind,name,latitude_deg\n@VOR@,vor,ALDERMOOR,\n@VOR@,vor,,12\n@VOR@,vor,,13\n",
         "4: vor @VOR@: latitude_deg 13 where line 3 gives 12"},
        // A value equal to the record's but written otherwise is told as
        // it was written.
        {"offset,kind,name,latitude_deg\n@VOR@,vor,,-0\n@VOR@,vor,,0\n@VOR@,vor,,1\n", "4: vor @VOR@: latitude_deg 1 where line 2 gives -0"},
        {"offset,kind,text\n@PLACEMENT@,placement,\"\"\n@PLACEMENT@,placement,new\n", "3: placement @PLACEMENT@: text \"new\" where line 2 gives \"\""},
        {"offset,kind,text\n@NDB@,ndb,\"\"\n@NDB@,ndb,\"\"\n", ""},
        // Elevations: one row with the metres as held and other feet
        // changes by the feet; the same in two rows, either way round, is
        // refused; both as held, twice, changes nothing.
        {"offset,kind,elevation_m,elevation_ft\n@NDB@,ndb,300,1000\n", "@NDB@ ndb elevation_ft: 984 -> 1001\n"},
        {"offset,kind,elevation_m,elevation_ft\n@NDB@,ndb,300,\n@NDB@,ndb,,1000\n", "3: ndb @NDB@: elevation_m 300 and elevation_ft 1000 disagree"},
        {"{\"offset\":@NDB@,\"kind\":\"ndb\",\"elevation_ft\":1000}\n{\"offset\":@NDB@,\"kind\":\"ndb\",\"elevation_m\":300}\n",
         "1: ndb @NDB@: elevation_m 300 and elevation_ft 1000 disagree"},
        {"offset,kind,elevation_m,elevation_ft\n@NDB@,ndb,300,984\n@NDB@,ndb,300,984\n", ""},
        {"offset,kind,name\n@VOR@,vor,X\n@NDB@,ndb,Y\n@COURSE@,vor,ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", "4: vor @COURSE@: name"},
        {"offset,kind,name\n@VOR@,vor,X\n1,vor,Y\n@NDB@,ndb,\"never closed\n", "4: a quoted field opened on line 4 is never closed"},
        {"{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"X\"}\n[1]\n{\"offset\":@ATIS@,\"kind\":\"atis\",\"text\":\"NEW\"}\n",
         "2: an array, where an object is due"},
        {"offset,kind,name\n@VOR@,vor,X\n@NDB@,ndb,Y\n", "@VOR@ vor name: \"ALDERMOOR\" -> \"X\"\n@NDB@ ndb name: \"NETHERWICK\" -> \"Y\"\n"},
        // A record of another kind at the offset is not the one named.
        {"offset,kind,name\n@NDB@,vor,X\n@VOR@,ndb,Y\n", "2: the world holds no vor @NDB@"},
        {many_refusals, "7: vor @VOR@: name \"Y\" where line 2 gives \"X\""},
    };
    for (const Case& c : cases) {
        const std::string edits = with_offsets(c.edits, w);
        SCOPED_TRACE(edits);
        const Planned held = plan(world, edits, kHeldWhole);
        const Planned once = plan(world, edits, kReadOnce);
        EXPECT_EQ(held.told, once.told);
        EXPECT_EQ(held.result.refusal_count, once.result.refusal_count);
        ASSERT_EQ(held.result.refusals.size(), once.result.refusals.size());
        for (std::size_t i = 0; i < held.result.refusals.size(); ++i) {
            EXPECT_EQ(held.result.refusals[i].line, once.result.refusals[i].line);
            EXPECT_EQ(held.result.refusals[i].reason, once.result.refusals[i].reason);
        }
        EXPECT_TRUE(held.bytes == once.bytes);
        const std::string told = with_offsets(c.told, w);
        if (told.empty()) {
            EXPECT_EQ(held.told, "");
        } else {
            EXPECT_NE(held.told.find(told), std::string::npos) << held.told;
        }
    }
    // The last case has more refusals than are kept: the first by line.
    const Planned p = plan(world, with_offsets(many_refusals, w), kReadOnce);
    // Lines 2 to 5 hold a VOR named X, the VOR named Y (refused), and two
    // rows naming no record (refused); so on: three refusals in four lines.
    EXPECT_EQ(p.result.refusal_count, 150u);
    ASSERT_EQ(p.result.refusals.size(), worldpatch::kRefusalsKept);
    EXPECT_EQ(p.result.refusals.front().line, 3u);
    EXPECT_EQ(p.result.refusals.back().line, 135u);
}

// Kept refusals are those a stable sort by line puts first, in any order
// of finding them.
TEST(PatchStreaming, RefusalsKeptAreTheFirstByLine) {
    std::vector<worldpatch::EditsRefusal> found;
    std::uint32_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1103515245u + 12345u;
        found.push_back({1 + (state >> 16) % 300, "refusal " + std::to_string(i)});
    }
    for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{5000}}) {
        worldpatch::RefusalList list(kept);
        for (const worldpatch::EditsRefusal& r : found) list.add(r);
        std::vector<worldpatch::EditsRefusal> sorted = found;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const worldpatch::EditsRefusal& a, const worldpatch::EditsRefusal& b) { return a.line < b.line; });
        sorted.resize(std::min(kept, sorted.size()));
        EXPECT_EQ(list.count(), found.size());
        ASSERT_EQ(list.kept().size(), sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(list.kept()[i].reason, sorted[i].reason);
    }
}

}  // namespace

// Every station renamed: change lines many times the size of the blocks
// their text is kept in, held whole or read once, each line as the export's
// rows say it must read, in the order of the rows, none cut at a block's end.
TEST(PatchStreaming, EveryRecordRenamedIsToldLineByLine) {
    const std::vector<std::uint8_t> world = large_world(400000);
    const std::string exported_csv = exported(world, "csv");
    std::string edits = exported_csv.substr(0, exported_csv.find('\n') + 1);
    std::string expected;
    std::size_t renamed = 0;
    for (std::size_t at = edits.size(); at < exported_csv.size();) {
        const std::size_t end = exported_csv.find('\n', at);
        std::vector<std::string> cells;
        for (std::size_t from = at;;) {
            const std::size_t comma = exported_csv.find(',', from);
            if (comma == std::string::npos || comma > end) {
                cells.push_back(exported_csv.substr(from, end - from));
                break;
            }
            cells.push_back(exported_csv.substr(from, comma - from));
            from = comma + 1;
        }
        at = end + 1;
        // file,kind,offset,ident,name,...: a plain name, its last letter made Q.
        ASSERT_GE(cells.size(), 5u);
        std::string& name = cells[4];
        ASSERT_FALSE(name.empty());
        ASSERT_EQ(name.find_first_of("\"\\"), std::string::npos) << name;
        const std::string old_name = name;
        name.back() = 'Q';
        if (name != old_name) {
            expected += cells[2] + " " + cells[1] + " name: \"" + old_name + "\" -> \"" + name + "\"\n";
            ++renamed;
        }
        for (std::size_t i = 0; i < cells.size(); ++i) edits += (i == 0 ? "" : ",") + cells[i];
        edits += '\n';
    }
    ASSERT_GT(expected.size(), 4u << 16);
    for (const std::size_t held : {kReadOnce, kHeldWhole}) {
        const Planned p = plan(world, edits, held);
        EXPECT_EQ(p.result.refusal_count, 0u);
        EXPECT_EQ(p.result.changes.size(), renamed);
        EXPECT_TRUE(p.told == expected);
    }
}
