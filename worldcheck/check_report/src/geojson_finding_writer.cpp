/*
 * Writes the findings as one GeoJSON FeatureCollection. begin() opens the features array and end()
 * closes it, so the output parses only when both are called, around the findings.
 */
#include "numbers/number_text.hpp"
#include "records/on_the_globe.hpp"
#include "check_report/finding_writers.hpp"
#include "check_report/json_finding.hpp"

namespace worldcheck {

void GeojsonFindingWriter::begin() { c_.out.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonFindingWriter::finding(const Finding& f) {
    const FindingRow row(c_, f, message_);
    // The separator goes before a feature, so none trails the last one and an empty run still
    // closes as a valid array.
    c_.out.print<"%s">(first_ ? "\n" : ",\n");
    first_ = false;
    if (row.latitude && row.longitude && records::on_the_globe(*row.latitude, *row.longitude)) {
        c_.out.print<"{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[">();
        // GeoJSON puts longitude before latitude.
        numbers::write_number(c_.out, *row.longitude);
        c_.out.print<",">();
        numbers::write_number(c_.out, *row.latitude);
        c_.out.print<"]},\"properties\":{">();
    } else {
        c_.out.print<"{\"type\":\"Feature\",\"geometry\":null,\"properties\":{">();
    }
    write_json_members(c_.out, row);
    c_.out.print<"}}">();
}

void GeojsonFindingWriter::end(const FindingCounts&) { c_.out.print<"\n]}\n">(); }

}  // namespace worldcheck
