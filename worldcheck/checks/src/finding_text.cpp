/*
 * Builds the message text of a finding, an upper bound on that text's length, and an id hashed
 * from the finding's content. The constructor escapes the paths once, in the order given, so that
 * a station's file index also finds its shown path. Messages go through a sink that appends to the
 * caller's string and keeps what it already holds. The id needs only the store and the finding:
 * the check's name and the records' fields go into one running hash, so their order is part of the
 * id.
 */
#include "checks/finding_text.hpp"

#include <charconv>

#include "records/record_kind_name.hpp"

namespace worldcheck {

namespace {

struct StringSink {
    std::string& s;
    void write(const char* bytes, std::size_t n) { s.append(bytes, n); }
};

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
    // Hashed as decimal text, so 1123000 goes in as seven digits and the byte order of the machine
    // does not matter.
    void add(std::int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// A position to 1e-4 degree, as an integer: the same for the same stored
// value on every platform.
std::int64_t ten_thousandths(double degrees) { return std::llround(degrees * 1e4); }

// Name, elevation, file and offset stay out, so a station that only moves within its file keeps
// its id. A latitude of 51.47751 goes in as 514775.
void add_station(Fnv1a& h, const StationStore& store, const Station& s) {
    h.add(records::record_kind_name(s.kind));
    h.add(store.ident(s));
    h.add(std::int64_t{s.frequency});
    h.add(ten_thousandths(s.latitude));
    h.add(ten_thousandths(s.longitude));
}

}  // namespace

std::string_view message_parts::kind_label(records::RecordKind kind) {
    switch (kind) {
        case records::RecordKind::vor: return "VOR";
        case records::RecordKind::ndb: return "NDB";
        case records::RecordKind::placement: return "placement text";
        case records::RecordKind::atis: return "ATIS";
    }
    return "";
}

FindingText::FindingText(const FindingRun& run, const std::vector<std::string>& paths)
    : run_(run), labels_(kCachedLabels) {
    // A path is the system's bytes: kept, but for its control bytes.
    for (const std::string& path : paths) {
        std::string shown;
        StringSink sink{shown};
        encoding::write_escaped<DisplayEscapes>(sink, path, encoding::TextEncoding::utf8);
        shown_paths_.push_back(std::move(shown));
    }
}

void FindingText::append_message(std::string& out, const Finding& f) const {
    StringSink sink{out};
    write_message(sink, f);
}

std::size_t FindingText::message_bound(const Finding& f) const {
    // An escaped byte of a text takes 4 bytes at most (\x01); the words,
    // the frequencies and the numbers of a message fit in 512.
    constexpr std::size_t kWords = 512;
    constexpr std::size_t kPerByte = 4;
    const StationStore& store = run_.store();
    if (f.text) return kWords + kPerByte * store.texts[f.subject].text.size();
    const Station& s = store[f.subject];
    std::size_t bound = kWords + kPerByte * (std::size_t{s.ident_size} + s.name_size);
    if (f.other) {
        const Station& o = store[*f.other];
        // The path is already escaped and counts once: two stations with idents of 3 and names of
        // 10 bytes, and a path of 20, give 564 + 564 + 20 = 1148.
        bound += kWords + kPerByte * (std::size_t{o.ident_size} + o.name_size) + shown_paths_[o.file].size();
    }
    return bound;
}

FindingId finding_id(const StationStore& store, const Finding& f) {
    Fnv1a h;
    h.add(check_info(f.check).name);
    if (f.text) {
        const TextRecord& r = store.texts[f.subject];
        h.add(records::record_kind_name(r.kind));
        h.add(std::int64_t{frequency_tenths(r.frequency_khz)});
        h.add(std::string_view(r.text));
    } else {
        add_station(h, store, store[f.subject]);
        // The subject goes in before the other, so the same two stations swapped would hash
        // differently.
        if (f.other) add_station(h, store, store[*f.other]);
    }
    FindingId id;
    std::uint64_t v = h.value();
    id.value = v;
    // Filled from the last digit back, lowest four bits first, which keeps leading zeros: 0x1A3
    // ends in 1a3 with zeros before it.
    for (std::size_t i = id.hex.size(); i-- > 0;) {
        id.hex[i] = "0123456789abcdef"[v & 0xF];
        v >>= 4;
    }
    return id;
}

}  // namespace worldcheck
