#include "checks/finding_text.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "encoding/escaped_text.hpp"
#include "numbers/number_text.hpp"
#include "records/radio_frequency.hpp"
#include "records/record_kind_name.hpp"

namespace worldcheck {

namespace {

struct StringSink {
    std::string& s;
    void write(const char* bytes, std::size_t n) { s.append(bytes, n); }
};

struct DisplayEscapes {
    static std::string_view escape(std::uint8_t byte) {
        if (byte == '\\') return "\\\\";
        if (byte == '"') return "\\\"";
        if (byte < 0x20) return {kControls[byte].data(), 4};
        if (byte == 0x7F) return "\\x7f";
        return {};
    }

private:
    static constexpr std::array<std::array<char, 4>, 32> kControls = [] {
        std::array<std::array<char, 4>, 32> table{};
        for (int c = 0; c < 32; ++c) table[c] = {'\\', 'x', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 0xF]};
        return table;
    }();
};

std::string_view kind_label(RecordKind kind) {
    switch (kind) {
        case RecordKind::vor: return "VOR";
        case RecordKind::ndb: return "NDB";
        case RecordKind::placement: return "placement text";
        case RecordKind::atis: return "ATIS";
    }
    return "";
}

void append_number(std::string& out, double value) {
    StringSink sink{out};
    worldexport::write_number(sink, value);
}

void append_unsigned(std::string& out, std::uint64_t value) {
    StringSink sink{out};
    worldexport::write_number(sink, value);
}

void append_frequency(std::string& out, RecordKind kind, std::optional<double> khz) {
    const worldexport::FrequencyText f = worldexport::frequency_text(kind, khz);
    if (f.size == 0) return;
    out += ' ';
    out += f.view();
    out += ' ';
    out += f.unit;
}

// A path is the system's bytes: kept, but for its control bytes.
void append_path(std::string& out, std::string_view path) {
    StringSink sink{out};
    worldexport::write_escaped<DisplayEscapes>(sink, path, worldexport::TextEncoding::utf8);
}

std::string text_label(const TextRecord& r) {
    std::string label(kind_label(r.kind));
    append_frequency(label, r.kind, r.frequency_khz);
    label += " \"";
    append_display_text(label, r.text);
    label += '"';
    return label;
}

// Which of a station's two texts a finding is about.
std::string_view which_texts(bool ident, bool name) {
    return ident && name ? "ident and name" : ident ? "ident" : "name";
}

// Digits of n, at least `least` of them (zeros in front).
void append_digits(std::string& out, std::uint64_t n, int least = 1) {
    char digits[24];
    int size = 0;
    do {
        digits[size++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 || size < least);
    while (size > 0) out += digits[--size];
}

// To a tenth of a NM, or a thousandth below 1 NM, where same-site's pairs
// lie.
void append_distance(std::string& out, double nm) {
    const bool fine = nm < 1;
    const std::uint64_t scale = fine ? 1000 : 10;
    const auto units = static_cast<std::uint64_t>(std::llround(nm * static_cast<double>(scale)));
    append_digits(out, units / scale);
    out += '.';
    append_digits(out, units % scale, fine ? 3 : 1);
}

// A station's frequency from its tenths of a kHz, as frequency_text gives
// it, without a floating-point conversion per label.
void append_station_frequency(std::string& out, const Station& s) {
    if (!s.has_frequency()) return;
    const auto f = static_cast<std::uint32_t>(s.frequency);
    out += ' ';
    if (s.kind == RecordKind::vor) {
        append_digits(out, f / 10000);
        out += '.';
        append_digits(out, f / 100 % 100, 2);
        out += " MHz";
    } else {
        append_digits(out, f / 10);
        if (f % 10 != 0) {
            out += '.';
            append_digits(out, f % 10);
        }
        out += " kHz";
    }
}

void station_message(std::string& m, const FindingRun& run, const std::vector<std::string>& paths,
                     const Finding& f) {
    const StationStore& store = run.store();
    const Station& s = store[f.subject];
    append_station_label(m, store, s);
    const std::string_view ident = store.ident(s);
    const std::string_view name = store.name(s);
    switch (f.check) {
        case Check::off_globe:
            m += " lies off the globe at latitude ";
            append_number(m, s.latitude);
            m += ", longitude ";
            append_number(m, s.longitude);
            break;
        case Check::bad_frequency:
            m += s.kind == RecordKind::vor ? " has no frequency: its channel is beyond 199"
                                           : " has no frequency: a BCD digit of it is above 9";
            break;
        case Check::vor_ils_channel:
            m += " is on a channel of ILS localisers (below 112.00 MHz with an odd tenth)";
            break;
        case Check::ndb_band: m += " is outside the NDB band of 190 to 1750 kHz"; break;
        case Check::unlisted_elevation:
            m += " has an elevation of ";
            append_unsigned(m, s.elevation_m);
            m += " m, which the listing shows as 0";
            break;
        case Check::blank_text:
            m += " has an empty ";
            m += which_texts(blank(ident), blank(name));
            break;
        case Check::control_bytes:
            m += " has a control byte in its ";
            m += which_texts(has_control_byte(ident), has_control_byte(name));
            break;
        case Check::at_sea:
            m += " is more than ";
            append_number(m, run.options().range(Check::at_sea));
            m += " NM from land";
            break;
        default: {
            if (!f.other) break;
            const Station& o = store[*f.other];
            m += " and ";
            append_station_label(m, store, o);
            m += " (";
            append_path(m, paths[o.file]);
            m += " offset ";
            append_unsigned(m, o.offset);
            m += ") are ";
            append_distance(m, f.distance_nm.value_or(0));
            m += " NM apart";
            break;
        }
    }
}

void text_message(std::string& m, const FindingRun& run, const Finding& f) {
    const TextRecord& r = run.store().texts[f.subject];
    m += text_label(r);
    switch (f.check) {
        case Check::bad_frequency: m += " has no frequency: a BCD digit of it is above 9"; break;
        case Check::atis_band: m += " is outside 108.000 to 136.975 MHz"; break;
        case Check::blank_text: m += " is empty"; break;
        case Check::control_bytes: m += " has a control byte in its text"; break;
        default: break;
    }
}

class Fnv1a {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<std::uint8_t>(c);
            hash_ *= 0x100000001b3ULL;
        }
        // A separator, so that ("AB", "C") and ("A", "BC") differ.
        hash_ ^= 0xFF;
        hash_ *= 0x100000001b3ULL;
    }
    void add(std::int64_t value) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
        add(std::string_view(digits));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// A position to 1e-4 degree, as an integer: the same for the same stored
// value on every platform.
std::int64_t ten_thousandths(double degrees) { return std::llround(degrees * 1e4); }

void add_station(Fnv1a& h, const StationStore& store, const Station& s) {
    h.add(worldexport::record_kind_name(s.kind));
    h.add(store.ident(s));
    h.add(std::int64_t{s.frequency});
    h.add(ten_thousandths(s.latitude));
    h.add(ten_thousandths(s.longitude));
}

}  // namespace

void append_display_text(std::string& out, std::string_view cp437) {
    StringSink sink{out};
    worldexport::write_escaped<DisplayEscapes>(sink, cp437, worldexport::TextEncoding::cp437);
}

void append_station_label(std::string& label, const StationStore& store, const Station& s) {
    label += kind_label(s.kind);
    for (const std::string_view part : {store.ident(s), store.name(s)}) {
        if (blank(part)) continue;
        label += ' ';
        append_display_text(label, part);
    }
    append_station_frequency(label, s);
}

void append_finding_message(std::string& out, const FindingRun& run, const std::vector<std::string>& paths,
                            const Finding& f) {
    if (f.text) {
        text_message(out, run, f);
    } else {
        station_message(out, run, paths, f);
    }
}

std::string finding_message(const FindingRun& run, const std::vector<std::string>& paths, const Finding& f) {
    std::string message;
    append_finding_message(message, run, paths, f);
    return message;
}

std::string finding_id(const StationStore& store, const Finding& f) {
    Fnv1a h;
    h.add(check_info(f.check).name);
    if (f.text) {
        const TextRecord& r = store.texts[f.subject];
        h.add(worldexport::record_kind_name(r.kind));
        h.add(std::int64_t{frequency_tenths(r.frequency_khz)});
        h.add(std::string_view(r.text));
    } else {
        add_station(h, store, store[f.subject]);
        if (f.other) add_station(h, store, store[*f.other]);
    }
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value()));
    return hex;
}

}  // namespace worldcheck
