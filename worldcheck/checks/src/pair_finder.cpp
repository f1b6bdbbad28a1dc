#include "checks/pair_finder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "checks/record_checks.hpp"
#include "checks/sphere.hpp"

namespace worldcheck {

namespace {

// The grid's cells per axis fit 21 bits, so that a cell is one 63-bit
// number, its x, y and z in that order: sorted by it, the cells of one
// column (x and y) lie together, by z.
constexpr int kCellBits = 21;
constexpr std::int64_t kMostCells = (std::int64_t{1} << kCellBits) - 1;

struct Entry {
    std::uint64_t key;   // what the pair shares
    std::uint64_t cell;
    std::uint32_t station;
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

class PairCheck {
public:
    PairCheck(const StationStore& store, const std::vector<UnitVector>& vectors, const CheckOptions& options,
              Check check, std::vector<PairFinding>& found)
        : store_(store), vectors_(vectors), options_(options), check_(check), limit_(options.range(check)),
          found_(found) {
        // A little wider than the chord of the distance, so that rounding
        // cannot put a pair at the limit two cells apart; never so narrow
        // that the cells overflow their bits.
        cell_size_ = std::max(chord_of(limit_) * (1 + 1e-9) + 1e-12, 2.0 / static_cast<double>(kMostCells - 2));
    }

    void run() {
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < store_.size(); ++i) {
            const Station& s = store_[i];
            if (const auto key = key_of(s)) entries.push_back({*key, cell_of(vectors_[i]), static_cast<std::uint32_t>(i)});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.cell < b.cell; });
        for (std::size_t begin = 0; begin < entries.size();) {
            std::size_t end = begin + 1;
            while (end < entries.size() && entries[end].key == entries[begin].key) ++end;
            if (end - begin > 1) group(entries.data() + begin, entries.data() + end);
            begin = end;
        }
    }

private:
    std::optional<std::uint64_t> key_of(const Station& s) const {
        if (!in_pair_checks(s)) return std::nullopt;
        switch (check_) {
            case Check::same_site: return frequency_key(s);
            case Check::vor_same_frequency:
                return s.kind == RecordKind::vor ? std::optional(frequency_key(s)) : std::nullopt;
            case Check::ndb_same_frequency:
                return s.kind == RecordKind::ndb ? std::optional(frequency_key(s)) : std::nullopt;
            case Check::vor_duplicate_ident:
            case Check::ndb_duplicate_ident: {
                const RecordKind kind = check_ == Check::vor_duplicate_ident ? RecordKind::vor : RecordKind::ndb;
                // A blank ident is blank-text's finding, not one shared.
                const std::string_view ident = store_.ident(s);
                if (s.kind != kind || blank(ident)) return std::nullopt;
                return ident_key(ident);
            }
            default: return std::nullopt;
        }
    }

    std::uint64_t cell_of(const UnitVector& v) const {
        auto axis = [&](double c) {
            return std::clamp(static_cast<std::int64_t>(std::floor((c + 1.0) / cell_size_)), std::int64_t{0},
                              kMostCells - 1);
        };
        return pack(axis(v.x), axis(v.y), axis(v.z));
    }

    // The pairs of one key. For each entry, the stations of its own cell
    // and the cell above it (z + 1) that come later, and those of the
    // columns after its own (x, y + 1 and x + 1, y - 1 .. y + 1) from z - 1
    // to z + 1: every neighbouring pair once. The first entry of each such
    // range only moves on as the entries do, so the walk is linear.
    void group(const Entry* begin, const Entry* end) {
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
        const UnitVector& va = vectors_[a.station];
        const UnitVector& vb = vectors_[b.station];
        const double dx = va.x - vb.x, dy = va.y - vb.y, dz = va.z - vb.z;
        if (dx * dx + dy * dy + dz * dz > cell_size_ * cell_size_) return;
        const Station& sa = store_[a.station];
        const Station& sb = store_[b.station];
        const double d = distance_nm(sa.latitude, sa.longitude, sb.latitude, sb.longitude);
        if (!(d <= limit_)) return;
        if (check_ != Check::same_site) {
            // One station entered twice is told as that alone.
            if (options_.on(Check::same_site) && sa.kind == sb.kind && sa.frequency == sb.frequency &&
                d <= options_.range(Check::same_site)) {
                return;
            }
            if (check_ == Check::ndb_same_frequency && !names_differ(store_.name(sa), store_.name(sb))) return;
        }
        const bool a_first = comes_before(sa, sb);
        found_.push_back({a_first ? a.station : b.station, a_first ? b.station : a.station, check_});
    }

    const StationStore& store_;
    const std::vector<UnitVector>& vectors_;
    const CheckOptions& options_;
    Check check_;
    double limit_;
    double cell_size_ = 1;
    std::vector<PairFinding>& found_;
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

std::vector<PairFinding> find_pairs(const StationStore& store, const CheckOptions& options) {
    std::vector<PairFinding> found;
    // Each station's point on the unit sphere, once for every check.
    std::vector<UnitVector> vectors(store.size());
    for (std::size_t i = 0; i < store.size(); ++i) vectors[i] = unit_vector(store[i].latitude, store[i].longitude);
    for (const Check check : {Check::same_site, Check::vor_same_frequency, Check::ndb_same_frequency,
                              Check::vor_duplicate_ident, Check::ndb_duplicate_ident}) {
        if (options.on(check)) PairCheck(store, vectors, options, check, found).run();
    }
    return found;
}

}  // namespace worldcheck
