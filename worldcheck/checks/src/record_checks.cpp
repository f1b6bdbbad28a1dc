/*
 * Judges one record at a time and returns a CheckSet in which each check that fired has its flag
 * raised. Stations and text records go through separate functions that share the same small
 * helpers for blank text, control bytes and switched-off checks. Station frequencies are integers
 * in tenths of a kHz while ATIS ones are doubles in kHz, so the band limits come in two units.
 */
#include "checks/record_checks.hpp"

#include <cmath>
#include <cstdint>

#include "records/on_the_globe.hpp"

namespace worldcheck {

namespace {

// Band edges in tenths of a kHz.
constexpr std::int32_t kNdbLowest = 1900;
constexpr std::int32_t kNdbHighest = 17500;
constexpr double kAtisLowestKhz = 108000;
constexpr double kAtisHighestKhz = 136975;
// Below 112.00 MHz, the channels with an odd tenth of a MHz belong to ILS
// localisers, the even ones to VORs.
constexpr std::int32_t kIlsShareEnds = 1120000;

// Only ever raises a flag, so a switched-off check stays false. The value of check is the index,
// so it must lie within CheckSet.
void set(CheckSet& found, const CheckOptions& options, Check check, bool finds) {
    if (finds && options.on(check)) found[static_cast<std::size_t>(check)] = true;
}

}  // namespace

std::uint16_t unlisted_elevation_m(records::RecordKind kind) { return kind == records::RecordKind::ndb ? 8000 : 9999; }

// Empty text counts as blank because the loop never runs; a tab does not, as only the space is
// skipped.
bool blank(std::string_view text) {
    for (const char c : text) {
        if (c != ' ') return false;
    }
    return true;
}

bool has_control_byte(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, a byte such as 0x82 is negative and would pass for a control byte
        // without this cast.
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

bool in_pair_checks(const Station& s) {
    return s.has_frequency() && records::on_the_globe(s.latitude, s.longitude);
}

CheckSet station_findings(const Station& s, std::string_view ident, std::string_view name,
                          const CheckOptions& options) {
    CheckSet found{};
    const bool vor = s.kind == records::RecordKind::vor;
    set(found, options, Check::off_globe, !records::on_the_globe(s.latitude, s.longitude));
    set(found, options, Check::bad_frequency, !s.has_frequency());
    // Without this guard the marker for a missing frequency would be tested against the bands as
    // if it were real.
    if (s.has_frequency()) {
        // Dividing by 1000 leaves whole tenths of a MHz: 108.15 MHz is stored as 1081500 and gives
        // 1081, odd; 108.20 MHz gives 1082, even.
        const bool odd_tenth = (s.frequency / 1000) % 2 == 1;
        set(found, options, Check::vor_ils_channel, vor && s.frequency < kIlsShareEnds && odd_tenth);
        set(found, options, Check::ndb_band, !vor && (s.frequency < kNdbLowest || s.frequency > kNdbHighest));
    }
    set(found, options, Check::unlisted_elevation, s.elevation_m >= unlisted_elevation_m(s.kind));
    set(found, options, Check::blank_text, blank(ident) || blank(name));
    set(found, options, Check::control_bytes, has_control_byte(ident) || has_control_byte(name));
    return found;
}

CheckSet text_findings(records::RecordKind kind, std::optional<double> frequency_khz, std::string_view text,
                       const CheckOptions& options) {
    CheckSet found{};
    if (kind == records::RecordKind::atis) {
        set(found, options, Check::bad_frequency, !frequency_khz);
        set(found, options, Check::atis_band,
            frequency_khz && (*frequency_khz < kAtisLowestKhz || *frequency_khz > kAtisHighestKhz));
    }
    set(found, options, Check::blank_text, blank(text));
    set(found, options, Check::control_bytes, has_control_byte(text));
    return found;
}

}  // namespace worldcheck
