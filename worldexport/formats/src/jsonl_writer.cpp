#include "formats/jsonl_writer.hpp"

#include "formats/json_value.hpp"
#include "records/record_kind_name.hpp"

namespace worldexport {

void JsonlWriter::record(const ExportRecord& r) {
    const std::string_view file = path_.get(r.file, [](auto& sink, std::string_view path) {
        write_json_string(sink, path, TextEncoding::utf8);
    });
    const bool station = is_station(r.kind);
    out_.print<"{\"file\":">();
    out_.write(file.data(), file.size());
    out_.print<",\"kind\":\"">();
    const std::string_view kind = record_kind_name(r.kind);
    out_.write(kind.data(), kind.size());
    out_.print<"\",\"offset\":">();
    write_number(out_, r.offset);
    out_.print<",\"ident\":">();
    write_json_value(out_, station ? std::optional(r.ident) : std::nullopt);
    out_.print<",\"name\":">();
    write_json_value(out_, station ? std::optional(r.name) : std::nullopt);
    out_.print<",\"latitude_deg\":">();
    write_json_value(out_, r.latitude_deg);
    out_.print<",\"longitude_deg\":">();
    write_json_value(out_, r.longitude_deg);
    out_.print<",\"elevation_m\":">();
    write_json_value(out_, r.elevation_m);
    out_.print<",\"elevation_ft\":">();
    write_json_value(out_, r.elevation_ft);
    out_.print<",\"frequency_khz\":">();
    write_json_value(out_, r.frequency_khz);
    out_.print<",\"course_deg\":">();
    write_json_value(out_, r.course_deg);
    out_.print<",\"text\":">();
    write_json_value(out_, r.text);
    out_.print<"}\n">();
}

}  // namespace worldexport
