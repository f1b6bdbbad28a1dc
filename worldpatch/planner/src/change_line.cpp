#include "planner/change_line.hpp"

#include <cstdint>
#include <type_traits>

#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"
#include "records/export_fields.hpp"

namespace worldpatch {

namespace {

template <class Value>
std::string shown(const Value& value) {
    std::string text;
    print::StringSink sink{text};
    if (!value) return "null";
    using Held = typename Value::value_type;
    if constexpr (std::is_same_v<Held, std::string_view>) {
        worldexport::write_json_string(sink, *value, worldexport::TextEncoding::cp437);
    } else {
        worldexport::write_number(sink, *value);
    }
    return text;
}

}  // namespace

void add_change_lines(const worldexport::ExportRecord& before, const worldexport::ExportRecord& after,
                      std::vector<ChangeLine>& lines) {
    worldexport::for_each_export_field([&](const auto& field, auto) {
        const auto old_value = field.get(before);
        const auto new_value = field.get(after);
        using Value = std::remove_cv_t<decltype(old_value)>;
        // The path, the kind and the offset name the record; they never change.
        // The digest follows the bytes: it changes with every edit and is no
        // value of the record's own.
        if constexpr (!std::is_same_v<Value, worldexport::FilePath> && !std::is_same_v<Value, worldexport::RecordKind> &&
                      !std::is_same_v<Value, std::uint64_t> && !std::is_same_v<Value, worldexport::RecordDigest>) {
            if (!(old_value == new_value)) {
                lines.push_back({{before.kind, before.offset}, field.name, shown(old_value), shown(new_value)});
            }
        }
    });
}

void print_change_line(print::Output& out, const ChangeLine& line) {
    const std::string_view kind = worldexport::record_kind_name(line.key.kind);
    const std::string offset = std::to_string(line.key.offset);
    out.write(offset.data(), offset.size());
    out.write(" ", 1);
    out.write(kind.data(), kind.size());
    out.write(" ", 1);
    out.write(line.field.data(), line.field.size());
    out.write(": ", 2);
    out.write(line.before.data(), line.before.size());
    out.write(" -> ", 4);
    out.write(line.after.data(), line.after.size());
    out.write("\n", 1);
}

}  // namespace worldpatch
