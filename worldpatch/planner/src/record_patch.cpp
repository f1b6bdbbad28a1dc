/*
 * Writes the edits of one record into the world's bytes and works out the values the record should
 * read back with. patch_record runs a RecordPatcher, which takes each given field that differs
 * from the record's own, checks and encodes it, puts it in place and sets the same field of the
 * expected record. The two elevation fields come last, as one stored value. A refusal is added to
 * the shared list and the remaining fields are still checked, but no expected record is returned.
 * No edit changes a record's length, so the records after it stay where they are.
 */
#include "planner/record_patch.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <string>

#include "edits/printable_text.hpp"
#include "encoders/cp437_encoder.hpp"
#include "encoders/field_encoders.hpp"
#include "records/record_kind_name.hpp"
#include "records/record_values.hpp"
#include "world/byte_order.hpp"
#include "world/coord24.hpp"
#include "world/record_code.hpp"
#include "world/record_layouts.hpp"
#include "world/tail_buffer.hpp"

namespace worldpatch {

namespace {

using records::RecordKind;

// Where a station's fields lie in its body.
struct StationLayout {
    // Counted from the byte after the record's code byte, which is where body_ points.
    std::size_t latitude_at;
    std::size_t longitude_at;
    std::size_t elevation_at;
    std::size_t identifier_at;
    std::size_t name_at;
};

// Brings the layouts of different record types into one struct, so that the station edits are
// written once for NDBs, VORs and course records.
template <class Record>
constexpr StationLayout station_layout() {
    return {Record::latitude_at, Record::longitude_at, Record::elevation_at, Record::identifier_at, Record::name_at};
}

// Where the text of a sized record lies: after the code byte and the head,
// up to the length the head gives (which counts the code byte).
struct TextPlace {
    std::uint64_t at = 0;
    std::size_t length = 0;
};

// Serves one record and one run. It holds references to the edits and to both lists, and a span
// over the bytes, so these must outlive it.
class RecordPatcher {
public:
    RecordPatcher(std::span<std::uint8_t> bytes, const HeldRecord& record, const RecordEdits& edits,
                  RefusalList& refusals, RoundedValues& rounded)
        : bytes_(bytes), old_(record.view()), expected_(record), edits_(edits), refusals_(refusals),
          rounded_(rounded), body_(old_.offset + 1) {}

    // Returns the expected record, or nothing once any field was refused. Fields are written as
    // they are reached, so after a refusal the bytes may already hold edits of other fields, and
    // the caller must not take them for the original.
    std::optional<HeldRecord> run() {
        for (const auto& [field, given] : edits_.fields) {
            // Left to elevation(), which has to see both fields together.
            if (field == field::elevation_m || field == field::elevation_ft) continue;
            // The fields that name the record the row was exported from
            // are no values to write.
            if (records::kExportFieldRoles[field] == records::FieldRole::identity) continue;
            const FieldValue old = record_value(old_, field);
            // Compared before any check of the record's kind, so a row that repeats an empty or
            // unchanged value is not refused for a field the record lacks.
            if (given.value == old) continue;
            edit(field, given, old);
        }
        elevation();
        if (refused_) return std::nullopt;
        return expected_;
    }

private:
    bool station() const { return records::is_station(old_.kind); }
    std::string kind_name() const { return std::string(records::record_kind_name(old_.kind)); }

    // Marks the whole record as refused but does not stop the run, so one pass can report several
    // bad fields of the same record.
    void refuse(const GivenValue& given, std::string reason) {
        refusals_.add({given.line, kind_name() + " " + std::to_string(old_.offset) + ": " + reason});
        refused_ = true;
    }

    void no_such_field(const GivenValue& given, std::size_t field) {
        refuse(given, "a " + kind_name() + " record has no " + std::string(field_name(field)));
    }

    // The record's byte at a position; the record was read whole, but the
    // position is checked all the same.
    bool holds(std::uint64_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }

    // Writes all n bytes or none: a field that would cross the end of the file is refused instead
    // of being cut short.
    void put(const GivenValue& given, std::uint64_t at, const std::uint8_t* src, std::size_t n) {
        if (!holds(at, n)) {
            refuse(given, "the field lies past the end of the file");
            return;
        }
        std::memcpy(bytes_.data() + at, src, n);
    }

    void put_u16(const GivenValue& given, std::uint64_t at, std::uint16_t value) {
        std::uint8_t b[2];
        world::put_le_u16(b, value);
        put(given, at, b, 2);
    }

    void put_coord24(const GivenValue& given, std::uint64_t at, std::int32_t value) {
        std::uint8_t b[3];
        world::write_coord24(b, world::Coord24{value});
        put(given, at, b, 3);
    }

    // Gives 0 past the end, as u16_at does, so callers need no check of their own before reading.
    std::uint8_t byte_at(std::uint64_t at) const { return holds(at, 1) ? bytes_[at] : 0; }
    std::uint16_t u16_at(std::uint64_t at) const {
        return holds(at, 2) ? world::le_u16(bytes_.data() + at) : std::uint16_t{0};
    }

    // Read from the bytes being patched; as the edits write from body_ onwards, the code is the
    // same before and after them.
    std::uint8_t code() const { return byte_at(old_.offset); }

    // The kind alone is not enough here: records of kind vor come with two layouts, and the code
    // byte tells a course record from the other. Call it for stations only, since whatever is
    // neither an NDB nor a course record gets the VOR layout.
    StationLayout layout() const {
        if (old_.kind == records::RecordKind::ndb) return station_layout<world::NdbRecord>();
        if (code() == world::code::course) return station_layout<world::CourseRecord>();
        return station_layout<world::VorRecord>();
    }

    TextPlace text_place() const {
        std::size_t head = world::PlacementRecord::head_size;
        std::size_t length_at = world::PlacementRecord::length_at;
        if (old_.kind == records::RecordKind::atis) {
            head = world::AtisRecord::head_size;
            length_at = world::AtisRecord::length_at;
        }
        const std::uint16_t length = u16_at(body_ + length_at);
        const std::size_t consumed = 1 + head;
        // With a head of 10 bytes and a stored length of 40, 11 bytes are consumed and 29 are left
        // for the text. A length smaller than the head gives 0, where a plain subtraction would
        // wrap to a huge size.
        return {body_ + head, length >= consumed ? length - consumed : 0};
    }

    // Sends a field to the method that knows its encoding. Each of these checks first that the
    // record's kind has the field, then that the value is a number or a text, and only then
    // encodes it.
    void edit(std::size_t field, const GivenValue& given, const FieldValue& old) {
        switch (field) {
            case field::ident:
            case field::name: return station_text(field, given);
            case field::latitude:
            case field::longitude: return position(field, given, old);
            case field::frequency: return frequency(given, old);
            case field::course: return course(given, old);
            case field::text: return text(given);
            default:
                // file, offset and kind name the record and are never edits.
                refuse(given, std::string(field_name(field)) + " cannot be edited");
        }
    }

    bool number_given(const GivenValue& given, std::size_t field) {
        if (given.value.kind == FieldValue::Kind::number) return true;
        refuse(given, std::string(field_name(field)) + " is a number");
        return false;
    }

    bool text_given(const GivenValue& given, std::size_t field) {
        if (given.value.kind == FieldValue::Kind::text) return true;
        refuse(given, std::string(field_name(field)) + " is a text");
        return false;
    }

    // Handles ident and name alike; they differ in width, in place and in the expected value they
    // set. The width is checked on the CP437 bytes, not on the text as given, since those bytes
    // are what the field stores.
    void station_text(std::size_t field, const GivenValue& given) {
        if (!station()) return no_such_field(given, field);
        if (!text_given(given, field)) return;
        const bool ident = field == field::ident;
        const std::size_t width = ident ? world::kIdentifierWidth : world::kNameWidth;
        const Cp437Text encoded = encode_cp437(given.value.text);
        if (!encoded.refusal.empty()) {
            return refuse(given, std::string(field_name(field)) + " \"" + printable_text(given.value.text) + "\": " +
                                     encoded.refusal);
        }
        // The export drops the blanks that end the field: so does the edit,
        // so that the value reads back as it is written.
        const std::string_view kept = records::without_trailing_blanks(encoded.bytes);
        if (kept.size() > width) {
            return refuse(given, std::string(field_name(field)) + " \"" + printable_text(given.value.text) + "\" has " +
                                     std::to_string(kept.size()) + " characters; the field holds " +
                                     std::to_string(width));
        }
        // The value differed as given but comes to the same bytes once encoded and trimmed, such
        // as "ABC " for a stored "ABC". Nothing is written, and the row is noted as rounded.
        if (kept == (ident ? old_.ident : old_.name)) return rounded_.add(field, given.line);
        // Zero padded; a text that fills the field has no terminating zero.
        std::uint8_t field_bytes[world::kNameWidth]{};
        // The buffer is sized for a name and serves idents too, so kIdentifierWidth must not
        // exceed kNameWidth.
        std::memcpy(field_bytes, kept.data(), kept.size());
        const StationLayout at = layout();
        // The full width is written whatever the text's length, so a shorter text leaves no
        // letters of the old one behind.
        put(given, body_ + (ident ? at.identifier_at : at.name_at), field_bytes, width);
        if (ident) {
            expected_.set_ident(std::string(kept));
        } else {
            expected_.set_name(std::string(kept));
        }
    }

    // Encodes the degrees to the 24-bit coordinate and decodes that again. The decoded reading,
    // not the number given, becomes the expected value, as it is what a later read of the bytes
    // yields.
    void position(std::size_t field, const GivenValue& given, const FieldValue& old) {
        if (!station()) return no_such_field(given, field);
        if (!number_given(given, field)) return;
        const bool latitude = field == field::latitude;
        const Encoded<std::int32_t> v = latitude ? latitude_value(given.value.number) : longitude_value(given.value.number);
        if (!v) return refuse(given, std::string(field_name(field)) + " " + describe(given.value) + ": " + v.refusal);
        const double reading = latitude ? world::latitude_degrees(world::Coord24{v.value})
                                        : world::longitude_degrees(world::Coord24{v.value});
        // A number between two steps of the coordinate can land on the step already stored; that
        // is noted as rounded and writes nothing. This must stay ahead of the check for the poles,
        // which would otherwise refuse a record that keeps its own odd latitude.
        if (old.kind == FieldValue::Kind::number && reading == old.number) return rounded_.add(field, given.line);
        // The coordinate holds latitudes past the poles, but no place on the
        // globe lies there; a record off the globe already may keep its own.
        if (latitude && std::fabs(given.value.number) > 90) {
            return refuse(given, "latitude_deg " + describe(given.value) + ": a latitude is -90 to 90");
        }
        const StationLayout at = layout();
        put_coord24(given, body_ + (latitude ? at.latitude_at : at.longitude_at), v.value);
        (latitude ? expected_.values().latitude_deg : expected_.values().longitude_deg) = reading;
    }

    void frequency(const GivenValue& given, const FieldValue&) {
        if (old_.kind == records::RecordKind::vor) {
            return refuse(given, "a VOR's frequency is that of the channel it is filed under and cannot be edited");
        }
        if (old_.kind == records::RecordKind::placement) return no_such_field(given, field::frequency);
        if (!number_given(given, field::frequency)) return;
        if (old_.kind == records::RecordKind::ndb) {
            const Encoded<NdbFrequencyDigits> digits = ndb_frequency(given.value.number);
            if (!digits) return refuse(given, "frequency_khz " + describe(given.value) + ": " + digits.refusal);
            put_u16(given, body_ + world::NdbRecord::frequency_khz_at, digits.value.khz_bcd);
            // The high four bits of the tenths' byte are not the frequency's.
            const std::uint64_t tenths_at = body_ + world::NdbRecord::frequency_tenths_at;
            // With a stored byte of 0xA3 and new tenths of 7, the result is 0xA7: the high half
            // stays and only the low half is replaced.
            const auto tenths = static_cast<std::uint8_t>((byte_at(tenths_at) & 0xF0) | digits.value.tenths);
            put(given, tenths_at, &tenths, 1);
            // Made from the stored digits by the records' own conversion, not copied from the
            // given number, so that it agrees with what those digits read back as.
            expected_.values().frequency_khz = records::ndb_frequency_khz(digits.value.khz_bcd, digits.value.tenths);
            return;
        }
        const Encoded<AtisFrequencyDigits> digits = atis_frequency(given.value.number);
        if (!digits) return refuse(given, "frequency_khz " + describe(given.value) + ": " + digits.refusal);
        // An ATIS frequency lies in two separate bytes, units and hundredths, so both are written
        // even if only one of them changes.
        put(given, body_ + world::AtisRecord::frequency_units_at, &digits.value.units_bcd, 1);
        put(given, body_ + world::AtisRecord::frequency_hundredths_at, &digits.value.hundredths_bcd, 1);
        expected_.values().frequency_khz =
            records::atis_frequency_khz(digits.value.units_bcd, digits.value.hundredths_bcd);
    }

    void course(const GivenValue& given, const FieldValue& old) {
        if (old_.kind != records::RecordKind::vor) return no_such_field(given, field::course);
        if (code() != world::code::course) return refuse(given, "this VOR has no course (it is not a course record)");
        if (!number_given(given, field::course)) return;
        // The stored course depends on the correction kept in the same record. The correction is
        // only read here, and the same value serves to encode the course and to decode it again.
        const std::uint16_t correction = u16_at(body_ + world::CourseRecord::course_correction_at);
        const Encoded<std::uint16_t> stored = stored_course(given.value.number, correction);
        if (!stored) return refuse(given, "course_deg " + describe(given.value) + ": " + stored.refusal);
        const double reading = records::course_degrees(stored.value, correction);
        if (old.kind == FieldValue::Kind::number && reading == old.number) return rounded_.add(field::course, given.line);
        put_u16(given, body_ + world::CourseRecord::course_at, stored.value);
        expected_.values().course_deg = reading;
    }

    // Replaces the text of an ATIS or placement record within the room it already has. The stored
    // length is never rewritten, so a longer text is refused and a shorter one is padded.
    void text(const GivenValue& given) {
        if (station()) return no_such_field(given, field::text);
        if (!text_given(given, field::text)) return;
        const Cp437Text encoded = encode_cp437(given.value.text);
        if (!encoded.refusal.empty()) {
            return refuse(given, "text \"" + printable_text(given.value.text) + "\": " + encoded.refusal);
        }
        const bool atis = old_.kind == records::RecordKind::atis;
        if (atis && std::any_of(encoded.bytes.begin(), encoded.bytes.end(),
                                [](char c) { return static_cast<std::uint8_t>(c) > 0x7F; })) {
            return refuse(given, "text \"" + printable_text(given.value.text) +
                                     "\": an ATIS text is ASCII only (a byte above 0x7F ends it when it is listed)");
        }
        // The text and its terminating zero within the record's stored text,
        // and no more than the listings read of it.
        const TextPlace place = text_place();
        // One byte is held back for the terminating zero: a place of 29 bytes has room for 28
        // characters, or for kCapacity if that is less. A length of 0 is handled apart, as 0 - 1
        // would wrap; only an empty text fits there.
        const std::size_t room = place.length == 0 ? 0 : std::min(place.length - 1, world::TailBuffer::kCapacity);
        if (encoded.bytes.size() > room) {
            return refuse(given, "text of " + std::to_string(encoded.bytes.size()) + " characters; the record holds " +
                                     std::to_string(room) + " (its length stays as it is)");
        }
        // The rest of the stored text is zero padding.
        if (!holds(place.at, place.length)) return refuse(given, "the text lies past the end of the file");
        // Clears the whole place before copying, so nothing of a longer old text remains after the
        // new one. These writes do not go through put, hence the bounds check just before them.
        std::memset(bytes_.data() + place.at, 0, place.length);
        std::memcpy(bytes_.data() + place.at, encoded.bytes.data(), encoded.bytes.size());
        expected_.set_text(encoded.bytes);
    }

    // elevation_m and elevation_ft are one stored field: either gives it,
    // and both given must agree.
    void elevation() {
        const GivenValue* metres_given = edits_.find(field::elevation_m);
        const GivenValue* feet_given = edits_.find(field::elevation_ft);
        std::optional<std::uint16_t> from_metres;
        std::optional<std::uint16_t> from_feet;
        auto read = [&](const GivenValue* given, std::size_t field, bool feet) -> std::optional<std::uint16_t> {
            if (given == nullptr) return std::nullopt;
            const GivenValue& g = *given;
            const FieldValue old = record_value(old_, field);
            // A value equal to the record's own stands for the stored metres as they are, without
            // a conversion that might round differently. If the feet are unchanged but the metres
            // go from 100 to 120, this gives 100 for the feet, and the two disagree below.
            if (g.value == old) return old_.elevation_m;
            if (!station()) {
                no_such_field(g, field);
                return std::nullopt;
            }
            if (!number_given(g, field)) return std::nullopt;
            const Encoded<std::uint16_t> m =
                feet ? elevation_metres_from_feet(g.value.number) : elevation_metres(g.value.number);
            if (!m) {
                refuse(g, std::string(field_name(field)) + " " + describe(g.value) + ": " + m.refusal);
                return std::nullopt;
            }
            return m.value;
        };
        from_metres = read(metres_given, field::elevation_m, false);
        from_feet = read(feet_given, field::elevation_ft, true);
        // Compared as the whole metres to be stored, not as the numbers given, because a value in
        // feet seldom matches one in metres exactly.
        if (from_metres && from_feet && *from_metres != *from_feet) {
            return refuse(*feet_given, "elevation_m " + describe(metres_given->value) + " and elevation_ft " +
                                           describe(feet_given->value) + " disagree: " + describe(feet_given->value) +
                                           " ft is " + std::to_string(*from_feet) + " m");
        }
        const std::optional<std::uint16_t> metres = from_metres ? from_metres : from_feet;
        // Leaves when neither field gave a usable value, whether absent or refused, or when the
        // record has no elevation to replace.
        if (!metres || !old_.elevation_m) return;
        if (*metres == *old_.elevation_m) {
            // Told for each field given otherwise than the export writes it.
            for (const auto& [given, place] : {std::pair{metres_given, field::elevation_m},
                                               std::pair{feet_given, field::elevation_ft}}) {
                if (given != nullptr && !(given->value == record_value(old_, place))) rounded_.add(place, given->line);
            }
            return;
        }
        // Chosen only for the line a refusal would name; the value written is metres, on which
        // both fields agree if both gave one.
        const GivenValue& given = metres_given != nullptr ? *metres_given : *feet_given;
        put_u16(given, body_ + layout().elevation_at, *metres);
        expected_.values().elevation_m = *metres;
        // Both expected values follow the one stored field, even when the row gave just one of
        // them.
        expected_.values().elevation_ft = records::elevation_feet(*metres);
    }

    std::span<std::uint8_t> bytes_;
    // The values before any edit. Comparisons with the old record use these, so the order in which
    // fields are written does not affect them.
    records::ExportRecord old_;
    // Starts as a copy of the record and takes on each value as it is written, so fields without
    // an edit keep their old values.
    HeldRecord expected_;
    const RecordEdits& edits_;
    RefusalList& refusals_;
    RoundedValues& rounded_;
    // Must stay declared after old_: members are initialised in the order of declaration, and this
    // one is computed from old_.offset.
    std::uint64_t body_;
    bool refused_ = false;
};

}  // namespace

// A binary search, so fields must be in ascending order of field. The pointer leads into the
// vector and holds only until the fields are next changed.
const GivenValue* RecordEdits::find(std::size_t field) const {
    const auto at = std::lower_bound(fields.begin(), fields.end(), field,
                                     [](const GivenField& f, std::size_t place) { return f.field < place; });
    return at != fields.end() && at->field == field ? &at->given : nullptr;
}

// Inserts at the sorted place that find relies on. An entry of the same field is not replaced: the
// new one goes in front of it, and find then returns the new one.
void RecordEdits::add(std::size_t field, GivenValue given) {
    const auto at = std::lower_bound(fields.begin(), fields.end(), field,
                                     [](const GivenField& f, std::size_t place) { return f.field < place; });
    fields.insert(at, GivenField{field, std::move(given)});
}

// The record's offset is used as an index into bytes, so the span has to start at the beginning of
// the world's file, not at the record.
std::optional<HeldRecord> patch_record(std::span<std::uint8_t> bytes, const HeldRecord& record,
                                       const RecordEdits& edits, RefusalList& refusals, RoundedValues& rounded) {
    return RecordPatcher(bytes, record, edits, refusals, rounded).run();
}

}  // namespace worldpatch
