#include "formats/jsonl_writer.hpp"

#include "formats/json_value.hpp"

namespace formats {

namespace {

constexpr JsonKeys kKeys = json_keys("{", [](const auto&) { return true; });

}  // namespace

void JsonlWriter::record(const records::ExportRecord& r) {
    records::for_each_export_field([&](const auto& field, auto index) {
        write_json_key<kKeys, index>(out_);
        values_.write(out_, field.get(r));
    });
    out_.print<"}\n">();
}

}  // namespace formats
