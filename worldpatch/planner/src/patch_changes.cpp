/*
 * Gives the lines that tell how each patched record changed, for counting or printing. Lines kept
 * in the text are used as long as it is whole; otherwise each_line makes them again, comparing a
 * record's original values with the store's view of the patched bytes. Both ways must give the
 * same lines in the same order, since print can begin with one and end with the other.
 */
#include "planner/patch_changes.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "planner/change_line.hpp"
#include "planner/patch_plan.hpp"

namespace worldpatch {

struct PatchChanges::Source {
    // The store reads records again through the export's consumer, which
    // asks an output whether it failed: one never written, as the caller's
    // may be gone by the time the lines are printed.
    print::Output unwritten{stdout};
    std::unique_ptr<RecordStore> store;
    // Indexed by a record's place in the store, not by its rank in key order.
    std::vector<RecordMark> marks;
    std::unique_ptr<OriginalBytes> original;
    std::unique_ptr<ChangeText> text;
};

PatchChanges::PatchChanges(std::unique_ptr<RecordStore> store, std::vector<RecordMark> marks,
                           std::unique_ptr<OriginalBytes> original, std::size_t records,
                           std::unique_ptr<ChangeText> text)
    : source_(std::make_shared<Source>()), records_(records) {
    source_->text = std::move(text);
    source_->store = std::move(store);
    // The store is given the Output inside Source, which stays at one address on the heap when the
    // PatchChanges is moved.
    source_->store->ask(source_->unwritten);
    source_->marks = std::move(marks);
    source_->original = std::move(original);
}

template <class Each>
void PatchChanges::each_line(Each&& each, std::size_t skipped) const {
    if (!source_) return;
    const RecordStore& store = *source_->store;
    std::vector<ChangeLine> lines;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const std::size_t place = store.in_key_order(i);
        const RecordMark& mark = source_->marks[place];
        if (!mark.edited() || !mark.read_back()) continue;
        const std::optional<HeldRecord> before = as_read(store, place, *source_->original);
        if (!before) continue;
        lines.clear();
        add_change_lines(before->view(), store.view(place, RecordStore::Digest::left_out), lines);
        for (const ChangeLine& line : lines) {
            if (skipped == 0) {
                each(line);
            } else {
                --skipped;
            }
        }
    }
}

std::size_t PatchChanges::size() const {
    if (source_ && source_->text && source_->text->whole()) return source_->text->lines();
    std::size_t lines = 0;
    each_line([&](const ChangeLine&) { ++lines; });
    return lines;
}

void PatchChanges::print(print::Output& out) const {
    // Lines the text could not give whole are made again.
    std::size_t copied = 0;
    if (source_ && source_->text && source_->text->whole()) copied = source_->text->copy_to(out);
    // Asked again, as copying can itself fail: if 5 of 8 lines were copied, each_line skips 5 and
    // prints the other 3.
    if (source_ && source_->text && source_->text->whole()) return;
    each_line([&](const ChangeLine& line) { print_change_line(out, line); }, copied);
}

}  // namespace worldpatch
