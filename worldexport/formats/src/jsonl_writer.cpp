/*
 * Writes each record as one JSON object on its own line, alternating keys, prepared once with
 * their separators, and the record's values.
 */
#include "formats/jsonl_writer.hpp"

#include "formats/json_value.hpp"

namespace worldexport {

JsonlWriter::JsonlWriter(print::Output& out) : out_(out), keys_(json_keys(kExportFieldNames, "{")) {}

void JsonlWriter::record(const ExportRecord& r) {
    for_each_export_field([&](const auto& field, auto index) {
        out_.write(keys_[index].data(), keys_[index].size());
        values_.write(out_, field.get(r));
    });
    out_.print<"}\n">();
}

}  // namespace worldexport
