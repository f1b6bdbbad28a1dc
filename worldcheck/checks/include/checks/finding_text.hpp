// What a finding says: its message, one line of UTF-8 with the record's
// texts decoded from code page 437 and every control byte, backslash and
// quote written as an escape (\x01, \\, \"), so that a hostile text cannot
// break a line or a field; and its id, which stays the same from run to
// run for the same finding, whatever else the files hold.
//
// A message is written piece by piece straight to a sink (the output
// itself, or a string a writer reuses), as a world of half a million
// stations has as many findings: no string is built for one, and nothing
// is allocated.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checks/findings.hpp"
#include "encoding/escaped_text.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"
#include "records/radio_frequency.hpp"

namespace worldcheck {

// The escapes of a message: a control byte as \x01, a backslash and a quote
// after a backslash; every other ASCII byte as it is.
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

// A record's text for a message, escaped as above. Nearly every ident and
// name is plain printable ASCII, written in one move after a pass without
// a branch.
template <class Sink>
void write_display_text(Sink& sink, std::string_view cp437) {
    bool special = false;
    for (const char c : cp437) {
        const auto b = static_cast<std::uint8_t>(c);
        special |= (b >= 0x7F) | (b < 0x20) | (b == '"') | (b == '\\');
    }
    if (!special) {
        sink.write(cp437.data(), cp437.size());
        return;
    }
    encoding::write_escaped<DisplayEscapes>(sink, cp437, encoding::TextEncoding::cp437);
}

// The messages of one run: the paths it names (a pair names the other's
// file) made ready once, escaped as the texts are.
class FindingText {
public:
    // paths: the files in the order given.
    FindingText(const FindingRun& run, const std::vector<std::string>& paths);

    // Writes the message to the sink (anything with write(bytes, n)).
    template <class Sink>
    void write_message(Sink& sink, const Finding& f) const;
    void append_message(std::string& out, const Finding& f) const;
    // At least as many bytes as the message takes, with room for each
    // number to be formatted in place (48 bytes apiece).
    std::size_t message_bound(const Finding& f) const;

    // "VOR VAA ALDERMOOR 112.30 MHz", "NDB NAB BRENTWICK 344.5 kHz".
    template <class Sink>
    void write_station_label(Sink& sink, const Station& s) const;

private:
    template <class Sink>
    void write_station_message(Sink& sink, const Finding& f) const;
    template <class Sink>
    void write_text_message(Sink& sink, const Finding& f) const;
    // A station's label as write_station_label makes it, from a cache: on a
    // crowded world a station is in a dozen findings or more, its own one
    // after another and as the other of its neighbours' pairs.
    template <class Sink>
    void write_cached_label(Sink& sink, std::uint32_t station) const;

    struct CachedLabel {
        std::uint32_t station = UINT32_MAX;  // none yet
        std::string text;
    };
    static constexpr std::size_t kCachedLabels = 4096;  // by station modulo this

    const FindingRun& run_;
    std::vector<std::string> shown_paths_;
    mutable std::vector<CachedLabel> labels_;
};

// 16 hexadecimal digits: a 64-bit FNV-1a hash of the check's name and, for
// each record in the pair's order (one for a finding of a record alone),
// its kind, ident, frequency and position rounded to 1e-4 degree, and for
// a text record its text. No offset and no path: a record moved by others
// inserted before it, or a file renamed, keeps its findings' ids.
struct FindingId {
    std::array<char, 16> hex;
    std::uint64_t value;  // what the digits write
    std::string_view view() const { return {hex.data(), hex.size()}; }
};
FindingId finding_id(const StationStore& store, const Finding& f);

namespace message_parts {

std::string_view kind_label(records::RecordKind kind);

template <class Sink>
void write(Sink& sink, std::string_view text) {
    sink.write(text.data(), text.size());
}

// Digits of n, at least `least` of them (zeros in front), from the end of a
// buffer whose end is `end`; returns where they start.
inline char* digits_before(char* end, std::uint64_t n, int least = 1) {
    char* p = end;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        --least;
    } while (n > 0 || least > 0);
    return p;
}

// A station's frequency from its tenths of a kHz, as frequency_text gives
// it (" 112.30 MHz", " 344.5 kHz", " 344 kHz"), without a floating-point
// conversion per label.
template <class Sink>
void write_station_frequency(Sink& sink, const Station& s) {
    if (!s.has_frequency()) return;
    const auto f = static_cast<std::uint32_t>(s.frequency);
    char text[40];
    char* const end = text + sizeof text;
    char* p;
    if (s.kind == records::RecordKind::vor) {
        p = end - 4;
        std::memcpy(p, " MHz", 4);
        p = digits_before(p, f / 100 % 100, 2);
        *--p = '.';
        p = digits_before(p, f / 10000);
    } else {
        p = end - 4;
        std::memcpy(p, " kHz", 4);
        if (f % 10 != 0) {
            p = digits_before(p, f % 10);
            *--p = '.';
        }
        p = digits_before(p, f / 10);
    }
    *--p = ' ';
    sink.write(p, static_cast<std::size_t>(end - p));
}

// To a tenth of a NM, or a thousandth below 1 NM, where same-site's pairs
// lie.
template <class Sink>
void write_distance(Sink& sink, double nm) {
    const bool fine = nm < 1;
    const std::uint64_t scale = fine ? 1000 : 10;
    const auto units = static_cast<std::uint64_t>(std::llround(nm * static_cast<double>(scale)));
    char text[48];
    char* const end = text + sizeof text;
    char* p = digits_before(end, units % scale, fine ? 3 : 1);
    *--p = '.';
    p = digits_before(p, units / scale);
    sink.write(p, static_cast<std::size_t>(end - p));
}

// Which of a station's two texts a finding is about.
inline std::string_view which_texts(bool ident, bool name) {
    return ident && name ? "ident and name" : ident ? "ident" : "name";
}

}  // namespace message_parts

template <class Sink>
void FindingText::write_station_label(Sink& sink, const Station& s) const {
    using namespace message_parts;
    const StationStore& store = run_.store();
    write(sink, kind_label(s.kind));
    for (const std::string_view part : {store.ident(s), store.name(s)}) {
        if (blank(part)) continue;
        sink.write(" ", 1);
        write_display_text(sink, part);
    }
    write_station_frequency(sink, s);
}

template <class Sink>
void FindingText::write_cached_label(Sink& sink, std::uint32_t station) const {
    CachedLabel& label = labels_[station % kCachedLabels];
    if (label.station != station) {
        label.text.clear();
        print::StringSink text{label.text};
        write_station_label(text, run_.store()[station]);
        label.station = station;
    }
    sink.write(label.text.data(), label.text.size());
}

template <class Sink>
void FindingText::write_station_message(Sink& sink, const Finding& f) const {
    using namespace message_parts;
    const StationStore& store = run_.store();
    const Station& s = store[f.subject];
    write_cached_label(sink, f.subject);
    switch (f.check) {
        case Check::off_globe:
            write(sink, " lies off the globe at latitude ");
            numbers::write_number(sink, s.latitude);
            write(sink, ", longitude ");
            numbers::write_number(sink, s.longitude);
            break;
        case Check::bad_frequency:
            write(sink, s.kind == records::RecordKind::vor ? " has no frequency: its channel is beyond 199"
                                                  : " has no frequency: a BCD digit of it is above 9");
            break;
        case Check::vor_ils_channel:
            write(sink, " is on a channel of ILS localisers (below 112.00 MHz with an odd tenth)");
            break;
        case Check::ndb_band: write(sink, " is outside the NDB band of 190 to 1750 kHz"); break;
        case Check::unlisted_elevation:
            write(sink, " has an elevation of ");
            numbers::write_number(sink, std::uint64_t{s.elevation_m});
            write(sink, " m, which the listing shows as 0");
            break;
        case Check::blank_text:
            write(sink, " has an empty ");
            write(sink, which_texts(blank(store.ident(s)), blank(store.name(s))));
            break;
        case Check::control_bytes:
            write(sink, " has a control byte in its ");
            write(sink, which_texts(has_control_byte(store.ident(s)), has_control_byte(store.name(s))));
            break;
        case Check::at_sea:
            write(sink, " is more than ");
            numbers::write_number(sink, run_.options().range(Check::at_sea));
            write(sink, " NM from land");
            break;
        default: {
            if (!f.other) break;
            const Station& o = store[*f.other];
            write(sink, " and ");
            write_cached_label(sink, *f.other);
            write(sink, " (");
            write(sink, shown_paths_[o.file]);
            write(sink, " offset ");
            numbers::write_number(sink, std::uint64_t{o.offset});
            write(sink, ") are ");
            write_distance(sink, f.distance_nm.value_or(0));
            write(sink, " NM apart");
            break;
        }
    }
}

template <class Sink>
void FindingText::write_text_message(Sink& sink, const Finding& f) const {
    using namespace message_parts;
    const TextRecord& r = run_.store().texts[f.subject];
    write(sink, kind_label(r.kind));
    const records::FrequencyText frequency = records::frequency_text(r.kind, r.frequency_khz);
    if (frequency.size > 0) {
        sink.write(" ", 1);
        write(sink, frequency.view());
        sink.write(" ", 1);
        write(sink, frequency.unit);
    }
    write(sink, " \"");
    encoding::write_escaped<DisplayEscapes>(sink, r.text, encoding::TextEncoding::cp437);
    sink.write("\"", 1);
    switch (f.check) {
        case Check::bad_frequency: write(sink, " has no frequency: a BCD digit of it is above 9"); break;
        case Check::atis_band: write(sink, " is outside 108.000 to 136.975 MHz"); break;
        case Check::blank_text: write(sink, " is empty"); break;
        case Check::control_bytes: write(sink, " has a control byte in its text"); break;
        default: break;
    }
}

template <class Sink>
void FindingText::write_message(Sink& sink, const Finding& f) const {
    if (f.text) {
        write_text_message(sink, f);
    } else {
        write_station_message(sink, f);
    }
}

}  // namespace worldcheck
