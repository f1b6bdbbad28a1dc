#include "edits/read_edits.hpp"

#include <algorithm>

#include "records/export_fields.hpp"

namespace worldpatch {

std::string_view export_column(std::string_view name) {
    const auto found = std::find(worldexport::kExportFieldNames.begin(), worldexport::kExportFieldNames.end(), name);
    return found != worldexport::kExportFieldNames.end() ? *found : std::string_view{};
}

std::unique_ptr<EditRows> edit_rows(EditsInput& input) {
    if (input.peek(0) == 0xEF && input.peek(1) == 0xBB && input.peek(2) == 0xBF) input.skip(3);
    std::size_t first = 0;
    for (int c = input.peek(first); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = input.peek(++first)) {
    }
    if (input.peek(first) == '{') return jsonl_edit_rows(input);
    return csv_edit_rows(input);
}

}  // namespace worldpatch
