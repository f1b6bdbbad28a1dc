#include "checks/pair_finder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "checks/record_checks.hpp"
#include "sphere/sphere.hpp"

namespace worldcheck {

namespace {

// The grid's cells per axis fit 21 bits, so that a cell is one 63-bit
// number, its x, y and z in that order: sorted by it, the cells of one
// column (x and y) lie together, by z.
constexpr int kCellBits = 21;
constexpr std::int64_t kMostCells = (std::int64_t{1} << kCellBits) - 1;

// A station by what its pairs must share (the frequency, the ident).
struct Keyed {
    std::uint64_t key;
    std::uint32_t station;
};

// Sorts by a 64-bit number of each item (its member at `number`), keeping
// the order of equal numbers: a pass of counting by each byte from the
// lowest, but for the bytes that every item shares (of an ident, its
// length and first letter say; of a cell, the high bits of its axes),
// which would move nothing. The counts of all eight bytes are taken in one
// pass, since a pass moves the items but not what each byte counts. other
// is room of the same size.
template <class Items, class Item = typename Items::value_type>
void sort_by_number(Items& items, std::uint64_t Item::*number, Items& other) {
    other.resize(items.size());
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const Item& k : items) {
        const std::uint64_t n = k.*number;
        for (int b = 0; b < 8; ++b) ++counts[static_cast<std::size_t>(b)][(n >> (8 * b)) & 0xFF];
    }
    for (int b = 0; b < 8; ++b) {
        auto& byte_counts = counts[static_cast<std::size_t>(b)];
        if (std::find(byte_counts.begin(), byte_counts.end(), items.size()) != byte_counts.end()) continue;
        std::size_t at = 0;
        for (std::size_t& c : byte_counts) at += std::exchange(c, at);
        const int shift = 8 * b;
        for (const Item& k : items) other[byte_counts[(k.*number >> shift) & 0xFF]++] = k;
        items.swap(other);
    }
}

// A station of one key by its cell, with its point on the unit sphere and
// its frequency, so that the walk over the cells of a key reads only its
// own entries and not the store (whose stations lie anywhere) but for the
// pairs it finds.
struct Entry {
    std::uint64_t cell;
    sphere::UnitVector v;
    std::uint32_t station;
    std::int32_t frequency;
};

struct Cell {
    std::int64_t x, y, z;
};

std::uint64_t pack(std::int64_t x, std::int64_t y, std::int64_t z) {
    return static_cast<std::uint64_t>(x) << (2 * kCellBits) | static_cast<std::uint64_t>(y) << kCellBits |
           static_cast<std::uint64_t>(z);
}

Cell unpack(std::uint64_t cell) {
    const auto mask = static_cast<std::uint64_t>(kMostCells);
    return {static_cast<std::int64_t>(cell >> (2 * kCellBits)), static_cast<std::int64_t>((cell >> kCellBits) & mask),
            static_cast<std::int64_t>(cell & mask)};
}

// The ident's bytes and its length in one number: equal keys, equal idents.
std::uint64_t ident_key(std::string_view ident) {
    std::uint64_t key = ident.size();
    for (std::size_t i = 0; i < ident.size() && i < 7; ++i) key |= std::uint64_t{static_cast<std::uint8_t>(ident[i])} << (8 * (i + 1));
    return key;
}

std::uint64_t frequency_key(const Station& s) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.frequency)) |
           std::uint64_t{static_cast<std::uint8_t>(s.kind)} << 32;
}

// What pairs of one key are told as. The checks of one frequency share a
// key: same-site, and VOR or NDB same-frequency by the stations' kind, so
// one pass over the grid finds both, a pair within same-site's distance
// told as that alone. The checks of one ident are one check each.
enum class Family { frequency, vor_ident, ndb_ident };

class PairFinder {
public:
    PairFinder(const StationStore& store, const CheckOptions& options, const LargeVector<sphere::UnitVector>& vectors,
               LargeVector<PairFinding>& found)
        : store_(store), options_(options), found_(found), vectors_(vectors) {
        same_site_ = options.on(Check::same_site) ? options.range(Check::same_site) : -1;
        // When the store is in the order findings are told (nearly always:
        // one file, its sections in order), a pair's first station is the
        // one of the lower index, and the stations need not be read.
        in_order_ = true;
        for (std::size_t i = 1; i < store.size() && in_order_; ++i) in_order_ = comes_before(store[i - 1], store[i]);
        // Each station's frequency beside its vector: 4 bytes a station,
        // which stay in the cache where the store's stations (and their
        // every other field) would be read from memory, one line apiece.
        frequencies_.resize(store.size());
        for (std::size_t i = 0; i < store.size(); ++i) frequencies_[i] = store[i].frequency;
    }

    void run(Family family) {
        family_ = family;
        // The room of the keys, and of their sort, is the last family's:
        // taken once, its pages are mapped once.
        LargeVector<Keyed>& keyed = keyed_;
        keyed.clear();
        keyed.reserve(store_.size());
        for (std::size_t i = 0; i < store_.size(); ++i) {
            const Station& s = store_[i];
            if (const auto key = key_of(s)) keyed.push_back({*key, static_cast<std::uint32_t>(i)});
        }
        sort_by_number(keyed, &Keyed::key, keyed_room_);
        std::vector<Entry> entries;
        for (std::size_t begin = 0; begin < keyed.size();) {
            std::size_t end = begin + 1;
            while (end < keyed.size() && keyed[end].key == keyed[begin].key) ++end;
            if (end - begin > 1) group(keyed.data() + begin, keyed.data() + end, entries);
            begin = end;
        }
    }

private:
    // The distance a family finds pairs within for stations of a kind (the
    // largest of its checks that are on), or below 0 if none is on.
    double reach(records::RecordKind kind) const {
        double r = -1;
        auto widen = [&](Check check) {
            if (options_.on(check)) r = std::max(r, options_.range(check));
        };
        switch (family_) {
            case Family::frequency:
                widen(Check::same_site);
                widen(kind == records::RecordKind::vor ? Check::vor_same_frequency : Check::ndb_same_frequency);
                break;
            case Family::vor_ident: widen(Check::vor_duplicate_ident); break;
            case Family::ndb_ident: widen(Check::ndb_duplicate_ident); break;
        }
        return r;
    }

    std::optional<std::uint64_t> key_of(const Station& s) const {
        if (!in_pair_checks(s)) return std::nullopt;
        switch (family_) {
            case Family::frequency:
                if (s.kind != records::RecordKind::vor && s.kind != records::RecordKind::ndb) return std::nullopt;
                return reach(s.kind) >= 0 ? std::optional(frequency_key(s)) : std::nullopt;
            case Family::vor_ident:
            case Family::ndb_ident: {
                const records::RecordKind kind = family_ == Family::vor_ident ? records::RecordKind::vor : records::RecordKind::ndb;
                // A blank ident is blank-text's finding, not one shared.
                const std::string_view ident = store_.ident(s);
                if (s.kind != kind || blank(ident) || reach(kind) < 0) return std::nullopt;
                return ident_key(ident);
            }
        }
        return std::nullopt;
    }

    std::uint64_t cell_of(const sphere::UnitVector& v) const {
        // A coordinate of the unit sphere plus 1 is never below 0, and so
        // cut to an integer is its floor, with no call to std::floor (which
        // a processor without SSE4.1 makes for each axis of each station).
        auto axis = [&](double c) {
            return static_cast<std::int64_t>(std::clamp((c + 1.0) / cell_size_, 0.0, static_cast<double>(kMostCells - 1)));
        };
        return pack(axis(v.x), axis(v.y), axis(v.z));
    }

    // The stations of one key on the grid, by cell, and their pairs.
    void group(const Keyed* begin, const Keyed* end, std::vector<Entry>& entries) {
        kind_ = store_[begin->station].kind;
        limit_ = reach(kind_);
        // A little wider than the chord of the distance, so that rounding
        // cannot put a pair at the limit two cells apart; never so narrow
        // that the cells overflow their bits.
        cell_size_ = std::max(sphere::chord_of(limit_) * (1 + 1e-9) + 1e-12, 2.0 / static_cast<double>(kMostCells - 2));
        surely_within_ = squared(sphere::chord_of(limit_) * (1 - 1e-9));
        surely_apart_ = same_site_ < 0 ? -1 : squared(sphere::chord_of(same_site_) * (1 + 1e-9) + 1e-12);
        entries.clear();
        // The vectors lie anywhere in memory, in the order of the store:
        // those of a few stations ahead are asked for while these are read.
        constexpr std::ptrdiff_t kAhead = 16;
        for (const Keyed* k = begin; k != end; ++k) {
            if (end - k > kAhead) prefetch_memory(&vectors_[k[kAhead].station]);
            const sphere::UnitVector& v = vectors_[k->station];
            entries.push_back({cell_of(v), v, k->station, frequencies_[k->station]});
        }
        // A key of a few stations by comparison; of many, by counting,
        // which a crowded channel's thousands take in a few passes.
        constexpr std::size_t kFewEntries = 64;
        if (entries.size() <= kFewEntries) {
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
        } else {
            sort_by_number(entries, &Entry::cell, sorted_room_);
        }
        sweep(entries.data(), entries.data() + entries.size());
    }

    // For each entry, the stations of its own cell and the cell above it
    // (z + 1) that come later, and those of the columns after its own (x,
    // y + 1 and x + 1, y - 1 .. y + 1) from z - 1 to z + 1: every
    // neighbouring pair once. The first entry of each such range only moves
    // on as the entries do, so the walk is linear.
    void sweep(const Entry* begin, const Entry* end) {
        constexpr std::array<std::array<int, 2>, 4> kColumns{{{0, 1}, {1, -1}, {1, 0}, {1, 1}}};
        std::array<const Entry*, 4> from{begin, begin, begin, begin};
        for (const Entry* e = begin; e != end; ++e) {
            const Cell c = unpack(e->cell);
            const std::uint64_t own_top = pack(c.x, c.y, std::min(c.z + 1, kMostCells));
            for (const Entry* o = e + 1; o != end && o->cell <= own_top; ++o) pair(*e, *o);
            for (std::size_t k = 0; k < kColumns.size(); ++k) {
                const std::int64_t x = c.x + kColumns[k][0];
                const std::int64_t y = c.y + kColumns[k][1];
                if (x > kMostCells || y < 0 || y > kMostCells) continue;
                const std::uint64_t low = pack(x, y, std::max<std::int64_t>(c.z - 1, 0));
                const std::uint64_t high = pack(x, y, std::min(c.z + 1, kMostCells));
                while (from[k] != end && from[k]->cell < low) ++from[k];
                for (const Entry* o = from[k]; o != end && o->cell <= high; ++o) pair(*e, *o);
            }
        }
    }

    void pair(const Entry& a, const Entry& b) {
        // Most pairs of neighbouring cells lie farther apart than the
        // chord; the distance itself only for those within a hair of it.
        const double dx = a.v.x - b.v.x, dy = a.v.y - b.v.y, dz = a.v.z - b.v.z;
        const double squared_chord = dx * dx + dy * dy + dz * dz;
        if (squared_chord > cell_size_ * cell_size_) return;
        // A pair of one ident well within its distance, and either on two
        // frequencies or well beyond same-site's, is told without its
        // distance, which that check does not write: the arcsine only for
        // pairs near a limit, whose side of it the distance decides as
        // before. (The margins are a billionth, far above rounding.)
        if (family_ != Family::frequency && squared_chord < surely_within_ &&
            (a.frequency != b.frequency || squared_chord > surely_apart_)) {
            tell(a, b, family_ == Family::vor_ident ? Check::vor_duplicate_ident : Check::ndb_duplicate_ident);
            return;
        }
        // From the vectors, as pair_distance_nm gives it to the finding.
        const double d = sphere::distance_of_squared_chord(squared_chord);
        if (!(d <= limit_)) return;
        // One station entered twice is told as that alone; the stations of
        // a key are of one kind.
        const bool same_site = d <= same_site_ && a.frequency == b.frequency;
        Check check;
        switch (family_) {
            case Family::frequency:
                if (same_site) {
                    check = Check::same_site;
                } else if (kind_ == records::RecordKind::vor) {
                    check = Check::vor_same_frequency;
                    if (!options_.on(check) || !(d <= options_.range(check))) return;
                } else {
                    check = Check::ndb_same_frequency;
                    if (!options_.on(check) || !(d <= options_.range(check))) return;
                    if (!names_differ(store_.name(store_[a.station]), store_.name(store_[b.station]))) return;
                }
                break;
            case Family::vor_ident:
            case Family::ndb_ident:
                if (same_site) return;
                check = family_ == Family::vor_ident ? Check::vor_duplicate_ident : Check::ndb_duplicate_ident;
                break;
            default: return;
        }
        tell(a, b, check);
    }

    void tell(const Entry& a, const Entry& b, Check check) {
        const bool a_first = in_order_ ? a.station < b.station : comes_before(store_[a.station], store_[b.station]);
        found_.push_back({a_first ? a.station : b.station, a_first ? b.station : a.station, check});
    }

    static double squared(double x) { return x * x; }

    const StationStore& store_;
    const CheckOptions& options_;
    LargeVector<PairFinding>& found_;
    const LargeVector<sphere::UnitVector>& vectors_;
    double same_site_ = -1;  // below 0: same-site is off
    bool in_order_ = true;   // the store in the order findings are told
    std::vector<Entry> sorted_room_;  // sort_by_number's, kept from key to key
    Family family_ = Family::frequency;
    records::RecordKind kind_ = records::RecordKind::vor;  // of the group at hand
    double limit_ = 0;
    double cell_size_ = 1;
    double surely_within_ = 0;  // squared chords below it lie within limit_
    double surely_apart_ = -1;  // and above it beyond same-site's distance
    LargeVector<std::int32_t> frequencies_;  // by station
    LargeVector<Keyed> keyed_, keyed_room_;  // run's, kept from family to family
};

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool names_differ(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size()) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return true;
    }
    return false;
}

LargeVector<sphere::UnitVector> station_vectors(const StationStore& store) {
    LargeVector<sphere::UnitVector> vectors(store.size());
    for (std::size_t i = 0; i < store.size(); ++i) vectors[i] = sphere::unit_vector(store[i].latitude, store[i].longitude);
    return vectors;
}

LargeVector<PairFinding> find_pairs(const StationStore& store, const CheckOptions& options,
                                    const LargeVector<sphere::UnitVector>& vectors) {
    LargeVector<PairFinding> found;
    PairFinder finder(store, options, vectors, found);
    for (const Family family : {Family::frequency, Family::vor_ident, Family::ndb_ident}) finder.run(family);
    return found;
}

}  // namespace worldcheck
