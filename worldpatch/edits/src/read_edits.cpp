#include "edits/read_edits.hpp"

#include "records/export_fields.hpp"

namespace worldpatch {

std::size_t export_column(std::string_view name) { return worldexport::export_field_index(name); }

std::unique_ptr<EditRows> edit_rows(EditsInput& input) {
    if (input.peek(0) == 0xEF && input.peek(1) == 0xBB && input.peek(2) == 0xBF) input.skip(3);
    std::size_t first = 0;
    for (int c = input.peek(first); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = input.peek(++first)) {
    }
    if (input.peek(first) == '{') return jsonl_edit_rows(input);
    return csv_edit_rows(input);
}

}  // namespace worldpatch
