// The exporter's consumer of the section walkers: it turns each record the
// walk hands on into an ExportRecord and passes it to emit, a callable
// taking const ExportRecord&. The record views the walker's buffers and
// lives only for the call.
//
// A record cut short by the end of the file is not exported: the bytes the
// file did not supply still hold what the previous record of its kind left,
// so its values would be partly stale. The walk reports the cut as damage.
#pragma once

#include <string_view>

#include "world/coord24.hpp"
#include "world/output.hpp"
#include "world/section_records.hpp"
#include "worldexport/export_record.hpp"
#include "worldexport/record_values.hpp"

namespace worldexport {

template <class Emit>
class RecordExporter {
public:
    RecordExporter(std::string_view path, const world::Output& out, Emit& emit)
        : path_(path), out_(out), emit_(emit) {}

    void vor_station(const world::VorStation& s) {
        if (!s.place.complete) return;
        const world::VorRecord& r = s.record;
        ExportRecord e = station(RecordKind::vor, s.place, r.identifier, r.name, r.latitude, r.longitude,
                                 r.elevation_m);
        e.frequency_khz = vor_frequency_khz(s.channel);
        emit_(e);
    }

    void course_station(const world::CourseStation& s) {
        if (!s.place.complete) return;
        const world::CourseRecord& r = s.record;
        ExportRecord e = station(RecordKind::vor, s.place, r.identifier, r.name, r.latitude, r.longitude,
                                 r.elevation_m);
        e.frequency_khz = vor_frequency_khz(s.channel);
        e.course_deg = course_degrees(r.course, r.course_correction);
        emit_(e);
    }

    void ndb_station(const world::NdbStation& s) {
        if (!s.place.complete) return;
        const world::NdbRecord& r = s.record;
        ExportRecord e = station(RecordKind::ndb, s.place, r.identifier, r.name, r.latitude, r.longitude,
                                 r.elevation_m);
        e.frequency_khz = ndb_frequency_khz(r.frequency_khz_bcd, r.frequency_tenths_bcd);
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
        return e;
    }

    ExportRecord station(RecordKind kind, const world::RecordPlace& place, std::string_view ident,
                         std::string_view name, world::Coord24 latitude, world::Coord24 longitude,
                         std::uint16_t elevation_m) const {
        ExportRecord e = blank(kind, place);
        e.ident = without_trailing_blanks(ident);
        e.name = without_trailing_blanks(name);
        e.latitude_deg = world::latitude_degrees(latitude);
        e.longitude_deg = world::longitude_degrees(longitude);
        e.elevation_m = elevation_m;
        e.elevation_ft = elevation_feet(elevation_m);
        return e;
    }

    std::string_view path_;
    const world::Output& out_;
    Emit& emit_;
};

}  // namespace worldexport
