// JSON Lines: one JSON object per record, each on a line of its own ended
// by LF, every field's key present and null for absent values.
//
// A line holds a value for each field of the export's table, as the
// record's getter gives it, or as row()'s caller gives it (worlddiff's
// edits: OLD's record named, NEW's values).
#pragma once

#include "formats/json_value.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace formats {

inline constexpr JsonKeys kJsonlKeys = json_keys("{", [](const auto&) { return true; });

class JsonlWriter {
public:
    explicit JsonlWriter(print::Output& out) : out_(out) {}

    void begin() {}
    void record(const records::ExportRecord& r);
    void end() {}

    // One line of the values that value_of(field, index) gives, a value of
    // the type of the field's getter.
    template <class ValueOf>
    void row(ValueOf&& value_of) {
        records::for_each_export_field([&](const auto& field, auto index) {
            write_json_key<kJsonlKeys, index>(out_);
            values_.write(out_, value_of(field, index));
        });
        out_.print<"}\n">();
    }

private:
    print::Output& out_;
    JsonFieldValues values_;
};

}  // namespace formats
