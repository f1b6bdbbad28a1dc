/*
 * Gives row() the record's own value for each field.
 */
#include "formats/jsonl_writer.hpp"

namespace formats {

void JsonlWriter::record(const records::ExportRecord& r) {
    row([&](const auto& field, auto) { return field.get(r); });
}

}  // namespace formats
