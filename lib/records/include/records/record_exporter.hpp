// The exporter's consumer of the section walkers: it turns each record the
// walk hands on into an ExportRecord and passes it to emit, a callable
// taking const ExportRecord&. The record views the walker's buffers and
// lives only for the call.
//
// A record cut short by the end of the file is not exported: the bytes the
// file did not supply still hold what the previous record of its kind left,
// so its values would be partly stale. The walk reports the cut as damage.
#pragma once

#include <concepts>
#include <string_view>

#include "print/output.hpp"
#include "records/export_record.hpp"
#include "records/record_values.hpp"
#include "world/coord24.hpp"
#include "world/section_records.hpp"

namespace records {

template <std::invocable<const ExportRecord&> Emit>
class RecordExporter {
public:
    RecordExporter(std::string_view path, const print::Output& out, Emit& emit)
        : path_(path), out_(out), emit_(emit) {}

    void vor_station(const world::VorStation& s) {
        if (!s.place.complete) return;
        ExportRecord e = station(RecordKind::vor, s.place, s.record);
        e.frequency_khz = vor_frequency_khz(s.channel);
        emit_(e);
    }

    void course_station(const world::CourseStation& s) {
        if (!s.place.complete) return;
        ExportRecord e = station(RecordKind::vor, s.place, s.record);
        e.frequency_khz = vor_frequency_khz(s.channel);
        e.course_deg = course_degrees(s.record.course, s.record.course_correction);
        emit_(e);
    }

    void ndb_station(const world::NdbStation& s) {
        if (!s.place.complete) return;
        ExportRecord e = station(RecordKind::ndb, s.place, s.record);
        e.frequency_khz = ndb_frequency_khz(s.record.frequency_khz_bcd, s.record.frequency_tenths_bcd);
        emit_(e);
    }

    void placement_text(const world::PlacementText& p) {
        if (!p.place.complete) return;
        ExportRecord e = blank(RecordKind::placement, p.place);
        e.text = p.text;
        emit_(e);
    }

    void atis_broadcast(const world::AtisBroadcast& a) {
        if (!a.place.complete) return;
        ExportRecord e = blank(RecordKind::atis, a.place);
        e.frequency_khz = atis_frequency_khz(a.frequency_units_bcd, a.frequency_hundredths_bcd);
        e.text = a.text;
        emit_(e);
    }

    // Once the output has failed, reading on would only waste the time of
    // a run that has already failed.
    bool stopped() const { return out_.failed(); }

private:
    ExportRecord blank(RecordKind kind, const world::RecordPlace& place) const {
        ExportRecord e;
        e.file = path_;
        e.kind = kind;
        e.offset = place.offset;
        e.digest = place.digest;
        return e;
    }

    // The fields every station record (VOR, course, NDB) has alike.
    template <class Record>
    ExportRecord station(RecordKind kind, const world::RecordPlace& place, const Record& r) const {
        ExportRecord e = blank(kind, place);
        e.ident = without_trailing_blanks(r.identifier);
        e.name = without_trailing_blanks(r.name);
        e.latitude_deg = world::latitude_degrees(r.latitude);
        e.longitude_deg = world::longitude_degrees(r.longitude);
        e.elevation_m = r.elevation_m;
        e.elevation_ft = elevation_feet(r.elevation_m);
        return e;
    }

    std::string_view path_;
    const print::Output& out_;
    Emit& emit_;
};

}  // namespace records
