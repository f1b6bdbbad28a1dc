#include "edits/read_edits.hpp"

#include <algorithm>

#include "records/export_fields.hpp"

namespace worldpatch {

std::string_view export_column(std::string_view name) {
    const auto found = std::find(worldexport::kExportFieldNames.begin(), worldexport::kExportFieldNames.end(), name);
    return found != worldexport::kExportFieldNames.end() ? *found : std::string_view{};
}

EditsFile read_edits(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && bytes[first] == '{') return read_jsonl_edits(bytes);
    return read_csv_edits(bytes);
}

}  // namespace worldpatch
