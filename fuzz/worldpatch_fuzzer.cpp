// The edits reader and the patch on any bytes: the first byte picks the
// world (the sample navaid world or the sample ATIS world, made by the
// fixture builder), the rest is the edits file. Whatever the bytes, the
// patch either is refused, with every refusal on a line the file has and
// the world's bytes left alone where nothing was planned, or it succeeds
// and the patched bytes hold the same number of bytes and read back as the
// change lines say (the planner's second walk checks that; here the size
// and the count of lines are checked on top).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "edits/edits_input.hpp"
#include "edits/read_edits.hpp"
#include "fixture/sample_worlds.hpp"
#include "fuzz_input.hpp"
#include "planner/patch_world.hpp"
#include "print/output.hpp"

namespace {

// The rows as the planner reads them, each checked: every row and every
// line refused is on a line the file has, in the order of the lines.
class CheckedRows final : public worldpatch::EditRows {
public:
    CheckedRows(worldpatch::EditRows& rows, std::size_t lines) : rows_(rows), lines_(lines) {}

    Next next(worldpatch::EditRow& row, worldpatch::EditsRefusal& refusal) override {
        const Next next = rows_.next(row, refusal);
        if (next == Next::end) return next;
        const std::size_t line = next == Next::row ? row.line : refusal.line;
        if (line == 0 || line > lines_ || line < last_) __builtin_trap();
        last_ = line;
        return next;
    }

private:
    worldpatch::EditRows& rows_;
    std::size_t lines_;
    std::size_t last_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::vector<std::uint8_t> navaids = fixture::sample_navaid_world().bytes();
    static const std::vector<std::uint8_t> atis = fixture::sample_atis_world().bytes();
    static std::FILE* const sink = std::fopen(fuzz::null_device(), "w");
    if (sink == nullptr) __builtin_trap();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    {
        worldpatch::EditsInput input(text);
        const std::unique_ptr<worldpatch::EditRows> rows = worldpatch::edit_rows(input);
        CheckedRows checked(*rows, lines);
        worldpatch::EditRow row;
        worldpatch::EditsRefusal refusal;
        while (checked.next(row, refusal) != worldpatch::EditRows::Next::end) {
        }
    }

    std::vector<std::uint8_t> world = (data[0] & 1) != 0 ? atis : navaids;
    const std::size_t world_size = world.size();
    print::Output out(sink);
    // The second bit picks the edits held whole (and the named records alone
    // held) or read a row at a time against every record.
    worldpatch::EditsInput input(text);
    const std::size_t held = (data[0] & 2) != 0 ? text.size() : 0;
    const worldpatch::PatchResult result = worldpatch::patch_world(world, "fuzz.scx", input, held, out, sink);
    if (world.size() != world_size) __builtin_trap();
    for (const worldpatch::EditsRefusal& refusal : result.refusals) {
        if (refusal.line == 0 || refusal.line > lines || refusal.reason.empty()) __builtin_trap();
    }
    if (result.refusals.size() > result.refusal_count || result.refusals.size() > worldpatch::kRefusalsKept) {
        __builtin_trap();
    }
    if (result.refusal_count != 0 && (result.refusals.empty() || !result.changes.empty())) __builtin_trap();
    // The samples are whole: no damage, whatever the edits.
    if (result.outcome != walk::FileOutcome::whole) __builtin_trap();
    return 0;
}
