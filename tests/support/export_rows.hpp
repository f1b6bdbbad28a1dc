// What each format wrote, read back into one form with real parsers: an
// object per record with the record's keys, absent values null, so that
// one table of expected records checks every format.
//   csv      the strict RFC 4180 reader; empty numeric fields become null
//   jsonl    nlohmann-json, line by line; each line must end in LF
//   geojson  nlohmann-json on the whole output; the Point's coordinates
//            become longitude_deg and latitude_deg. RFC 7946 is held too: a
//            Point lies on the globe; a feature without a geometry (null)
//            has its coordinates among its properties.
//   geojsonseq  RFC 8142 split strictly (each text after a 0x1E, ended by
//            LF), then nlohmann-json on each feature, as for geojson
//   html     the page's data element (up to the first "</script"), read by
//            nlohmann-json: its fields, files by runs and kinds by letter
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/csv_reader.hpp"

namespace support {

inline const std::vector<std::string> kExportKeys{"file",         "kind",         "offset",       "ident",
                                                  "name",         "latitude_deg", "longitude_deg", "elevation_m",
                                                  "elevation_ft", "frequency_khz", "course_deg",   "text",
                                                  "digest"};

inline bool is_text_key(const std::string& key) {
    return key == "file" || key == "kind" || key == "ident" || key == "name" || key == "text" || key == "digest";
}

inline nlohmann::json rows_from_csv(const std::string& output) {
    const std::vector<CsvRow> rows = read_csv(output);
    if (rows.empty() || rows.front() != kExportKeys) throw std::runtime_error("CSV: header row missing or wrong");
    nlohmann::json records = nlohmann::json::array();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() != kExportKeys.size()) throw std::runtime_error("CSV: row of the wrong width");
        nlohmann::json record = nlohmann::json::object();
        for (std::size_t k = 0; k < kExportKeys.size(); ++k) {
            const std::string& key = kExportKeys[k];
            const std::string& field = rows[i][k];
            if (is_text_key(key)) {
                record[key] = field;
            } else if (field.empty()) {
                record[key] = nullptr;
            } else {
                char* end = nullptr;
                record[key] = std::strtod(field.c_str(), &end);
                if (end != field.c_str() + field.size()) throw std::runtime_error("CSV: not a number: " + field);
            }
        }
        records.push_back(record);
    }
    return records;
}

inline nlohmann::json rows_from_jsonl(const std::string& output) {
    nlohmann::json records = nlohmann::json::array();
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        if (end == std::string::npos) throw std::runtime_error("JSON Lines: last line not ended by LF");
        nlohmann::json record = nlohmann::json::parse(output.substr(at, end - at));
        if (!record.is_object() || record.size() != kExportKeys.size()) {
            throw std::runtime_error("JSON Lines: not an object with every key: " + record.dump());
        }
        for (const std::string& key : kExportKeys) {
            if (!record.contains(key)) throw std::runtime_error("JSON Lines: no key " + key);
        }
        records.push_back(record);
        at = end + 1;
    }
    return records;
}

inline nlohmann::json record_from_feature(const nlohmann::json& feature) {
    if (feature.at("type") != "Feature") throw std::runtime_error("GeoJSON: not a Feature");
    const nlohmann::json& geometry = feature.at("geometry");
    nlohmann::json record = feature.at("properties");
    if (geometry.is_null()) {
        if (!record.contains("latitude_deg") || !record.contains("longitude_deg")) {
            throw std::runtime_error("GeoJSON: a feature without geometry lost its position");
        }
        return record;
    }
    if (geometry.at("type") != "Point") throw std::runtime_error("GeoJSON: not a Point feature");
    const nlohmann::json& coordinates = geometry.at("coordinates");
    if (coordinates.size() != 2) throw std::runtime_error("GeoJSON: a Point has two coordinates");
    const double longitude = coordinates.at(0);
    const double latitude = coordinates.at(1);
    if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) {
        throw std::runtime_error("GeoJSON: a Point off the globe: " + coordinates.dump());
    }
    if (record.contains("latitude_deg") || record.contains("longitude_deg")) {
        throw std::runtime_error("GeoJSON: a Point's coordinates repeated among its properties");
    }
    record["longitude_deg"] = coordinates.at(0);
    record["latitude_deg"] = coordinates.at(1);
    return record;
}

inline nlohmann::json rows_from_geojson(const std::string& output) {
    const nlohmann::json collection = nlohmann::json::parse(output);
    if (collection.at("type") != "FeatureCollection") throw std::runtime_error("GeoJSON: not a FeatureCollection");
    nlohmann::json records = nlohmann::json::array();
    for (const nlohmann::json& feature : collection.at("features")) records.push_back(record_from_feature(feature));
    return records;
}

// The JSON texts of a GeoJSON text sequence, parsed; each must be preceded
// by the record separator and ended by LF, and hold one JSON text.
inline nlohmann::json texts_of_sequence(const std::string& output) {
    nlohmann::json texts = nlohmann::json::array();
    if (!output.empty() && output.front() != '\x1e') throw std::runtime_error("GeoJSONSeq: does not start with RS");
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t next = std::min(output.find('\x1e', at + 1), output.size());
        const std::string text = output.substr(at + 1, next - at - 1);
        if (text.empty() || text.back() != '\n') throw std::runtime_error("GeoJSONSeq: a text not ended by LF");
        if (text.find('\n') != text.size() - 1) throw std::runtime_error("GeoJSONSeq: a text of more than one line");
        texts.push_back(nlohmann::json::parse(text));
        at = next;
    }
    return texts;
}

inline nlohmann::json rows_from_geojsonseq(const std::string& output) {
    nlohmann::json records = nlohmann::json::array();
    for (const nlohmann::json& feature : texts_of_sequence(output)) records.push_back(record_from_feature(feature));
    return records;
}

inline nlohmann::json rows_from_html(const std::string& output) {
    const std::string start = "<script type=\"application/json\" id=\"data\">";
    const std::size_t from = output.find(start);
    if (from == std::string::npos) throw std::runtime_error("the page has no data element");
    const std::size_t end = output.find("</script", from + start.size());
    if (end == std::string::npos) throw std::runtime_error("the data element does not end");
    const nlohmann::json data = nlohmann::json::parse(output.substr(from + start.size(), end - from - start.size()));
    const std::string kinds = data.at("kind");
    nlohmann::json records = nlohmann::json::array();
    std::size_t file = 0, left_in_file = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        while (left_in_file == 0) left_in_file = data.at("file_records").at(file++);
        --left_in_file;
        nlohmann::json record;
        for (const nlohmann::json& field : data.at("fields")) {
            const std::string name = field.at("name");
            if (field.at("type") == "path") {
                record[name] = data.at("files").at(file - 1);
            } else if (field.at("type") == "kind") {
                const char letter = kinds[i];
                record[name] = letter == 'v' ? "vor" : letter == 'n' ? "ndb" : letter == 'p' ? "placement" : "atis";
            } else {
                record[name] = data.at(name).at(i);
            }
        }
        records.push_back(record);
    }
    return records;
}

// The formats that hold the stations only, as features.
inline bool is_geojson_format(const std::string& format) { return format == "geojson" || format == "geojsonseq"; }

inline nlohmann::json rows_from(const std::string& format, const std::string& output) {
    if (format == "csv") return rows_from_csv(output);
    if (format == "jsonl") return rows_from_jsonl(output);
    if (format == "geojson") return rows_from_geojson(output);
    if (format == "geojsonseq") return rows_from_geojsonseq(output);
    if (format == "html") return rows_from_html(output);
    throw std::invalid_argument("no format " + format);
}

// The expected records (every key, null where absent) as the format can
// show them: CSV has no null text, only an empty field; GeoJSON holds the
// stations only, and no text key.
inline nlohmann::json as_format_shows(const std::string& format, const nlohmann::json& expected) {
    nlohmann::json shown = nlohmann::json::array();
    for (nlohmann::json record : expected) {
        if (format == "csv") {
            for (const std::string& key : kExportKeys) {
                if (is_text_key(key) && record[key].is_null()) record[key] = "";
            }
        } else if (is_geojson_format(format)) {
            if (record["kind"] != "vor" && record["kind"] != "ndb") continue;
            record.erase("text");
        }
        shown.push_back(record);
    }
    return shown;
}

}  // namespace support
