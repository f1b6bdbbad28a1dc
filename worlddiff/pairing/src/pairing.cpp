/*
 * Four passes fill two index vectors, one for each side, and a record that got a partner in one
 * pass is left out of the later ones. A pass lists the unpaired records it handles, sorts both
 * lists by a key and walks them side by side, so that only records with equal keys can meet. For
 * stations the key just narrows the choice: equal positions pair first and pair_nearest settles
 * the rest. The other passes pair the records of a key in file order, broadcasts after a first
 * round by text. An index still kUnpaired at the end is a removed or added record.
 */
#include "pairing/pairing.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "pairing/nearest_pairs.hpp"
#include "sphere/sphere.hpp"

namespace worlddiff {

namespace {

constexpr std::uint32_t kUnpaired = Pairing::kUnpaired;

// Holds both sides by reference, so they must outlive it, and serves for a single run, which moves
// the result out.
class Pairer {
public:
    Pairer(const WorldSide& old_side, const WorldSide& new_side) : old_(old_side), new_(new_side) {
        pairing_.new_of_old.assign(old_side.size(), kUnpaired);
        pairing_.old_of_new.assign(new_side.size(), kUnpaired);
    }

    Pairing run() && {
        // The order matters: same_offsets takes records of every kind, and if it ran first it
        // would tie a station to whichever one of its kind now stands at its old offset, even when
        // its own identifier is found elsewhere.
        stations();
        broadcasts();
        placements();
        same_offsets();
        return std::move(pairing_);
    }

private:
    // Writes both directions together, so that each vector stays the inverse of the other. An
    // earlier partner is not checked for: callers must pass two records that are both still
    // unpaired.
    void pair(std::uint32_t o, std::uint32_t n) {
        pairing_.new_of_old[o] = n;
        pairing_.old_of_new[n] = o;
    }

    // The unpaired records of one side that the predicate picks, in file
    // order.
    template <class Pick>
    static std::vector<std::uint32_t> records(const WorldSide& side, const std::vector<std::uint32_t>& partner,
                                              Pick pick) {
        std::vector<std::uint32_t> picked;
        for (std::uint32_t i = 0; i < side.size(); ++i) {
            if (partner[i] == kUnpaired && pick(side, i)) picked.push_back(i);
        }
        return picked;
    }

    // Sorts both sides by key (then file order) and calls group(olds, news)
    // for each key that both sides hold.
    template <class Key, class Group>
    void by_key(std::vector<std::uint32_t>& olds, std::vector<std::uint32_t>& news, Key key, Group group) {
        // The lists arrive in file order, and the stable sort keeps that order among equal keys.
        // The key is computed anew for each comparison, so it has to stay cheap.
        const auto sort = [&](const WorldSide& side, std::vector<std::uint32_t>& list) {
            std::stable_sort(list.begin(), list.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return key(side, a) < key(side, b); });
        };
        sort(old_, olds);
        sort(new_, news);
        std::size_t o = 0;
        std::size_t n = 0;
        while (o < olds.size() && n < news.size()) {
            const auto ko = key(old_, olds[o]);
            const auto kn = key(new_, news[n]);
            // The smaller key has no equal left on the other side, whose remaining keys are all
            // larger, so its record is passed over and stays unpaired.
            if (ko < kn) {
                ++o;
            } else if (kn < ko) {
                ++n;
            } else {
                std::size_t o_end = o;
                std::size_t n_end = n;
                while (o_end < olds.size() && key(old_, olds[o_end]) == ko) ++o_end;
                while (n_end < news.size() && key(new_, news[n_end]) == kn) ++n_end;
                // The group gets views into olds and news, so it must not reorder or resize those
                // lists while the walk goes on.
                group(std::span(olds).subspan(o, o_end - o), std::span(news).subspan(n, n_end - n));
                o = o_end;
                n = n_end;
            }
        }
    }

    // Pairs the first of one with the first of the other, and so on.
    void in_order(std::span<const std::uint32_t> olds, std::span<const std::uint32_t> news) {
        // The surplus of the longer list stays unpaired: of three OLD records and two NEW ones,
        // the third OLD one gets no partner here.
        for (std::size_t i = 0; i < olds.size() && i < news.size(); ++i) pair(olds[i], news[i]);
    }

    // A station's kind and identifier as one number that sorts as they do:
    // the kind, the identifier's bytes (at most 5, the width of its field,
    // and never a zero byte, as the identifier ends at the first) padded
    // with zeros, then its length.
    static std::uint64_t station_key(const WorldSide& side, std::uint32_t i) {
        const std::string_view ident = side.ident(i);
        std::uint64_t key = static_cast<std::uint64_t>(side.kind(i)) << 56;
        for (std::size_t k = 0; k < 5 && k < ident.size(); ++k) {
            // The cast to an unsigned byte keeps a character above 0x7F from spreading its sign
            // over the kind. For "AB" the bytes below the kind are 41 42 00 00 00, then 02 for the
            // length and a last 00.
            key |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(ident[k])) << (48 - 8 * k);
        }
        return key | (ident.size() << 8);
    }

    // The unpaired stations of a side by key, then file order.
    static std::vector<std::pair<std::uint64_t, std::uint32_t>> stations_by_key(
        const WorldSide& side, const std::vector<std::uint32_t>& partner) {
        // Each key is computed once and kept beside its index, so the sort compares plain numbers,
        // and the index as second member puts equal keys in file order.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
        for (std::uint32_t i = 0; i < side.size(); ++i) {
            if (partner[i] == kUnpaired && side.station(i)) keyed.emplace_back(station_key(side, i), i);
        }
        std::sort(keyed.begin(), keyed.end());
        return keyed;
    }

    void stations() {
        const auto olds = stations_by_key(old_, pairing_.new_of_old);
        const auto news = stations_by_key(new_, pairing_.old_of_new);
        const double limit_chord = sphere::chord_of(kPairingMiles);
        // Squared because pair_nearest compares squared chords with its limit; a pair exactly at
        // the limit still counts.
        const double limit = limit_chord * limit_chord;
        std::vector<PlacedStation> placed_old;
        std::vector<PlacedStation> placed_new;
        std::size_t o = 0;
        std::size_t n = 0;
        while (o < olds.size() && n < news.size()) {
            if (olds[o].first < news[n].first) {
                ++o;
            } else if (news[n].first < olds[o].first) {
                ++n;
            } else {
                // Positions are worked out only for a key that both sides hold. The key is copied
                // first, as the loops below move o and n past the group.
                const std::uint64_t key = olds[o].first;
                placed_old.clear();
                placed_new.clear();
                for (; o < olds.size() && olds[o].first == key; ++o) {
                    const std::uint32_t i = olds[o].second;
                    placed_old.push_back({sphere::unit_vector(old_.latitude(i), old_.longitude(i)), i});
                }
                for (; n < news.size() && news[n].first == key; ++n) {
                    const std::uint32_t i = news[n].second;
                    placed_new.push_back({sphere::unit_vector(new_.latitude(i), new_.longitude(i)), i});
                }
                one_identifier(placed_old, placed_new, limit);
            }
        }
    }

    // The stations of one kind and identifier, each side in file order.
    void one_identifier(std::vector<PlacedStation>& olds, std::vector<PlacedStation>& news, double limit) {
        // Stations on the very same spot are the nearest pairs of all, and
        // pair in file order: the first of OLD's there with the first of
        // NEW's. Most stations are where they were, so this leaves the
        // search by distance few to look at.
        const auto by_spot = [](const PlacedStation& a, const PlacedStation& b) {
            // The index decides only between stations of one side. In the walk below, same_spot
            // has already ruled out equal coordinates when two sides are compared.
            return std::tie(a.point.x, a.point.y, a.point.z, a.index) < std::tie(b.point.x, b.point.y, b.point.z, b.index);
        };
        const auto same_spot = [](const PlacedStation& a, const PlacedStation& b) {
            return a.point.x == b.point.x && a.point.y == b.point.y && a.point.z == b.point.z;
        };
        // Copies are sorted, so that olds and news keep their file order for the search that
        // follows.
        std::vector<PlacedStation> o_spots = olds;
        std::vector<PlacedStation> n_spots = news;
        std::sort(o_spots.begin(), o_spots.end(), by_spot);
        std::sort(n_spots.begin(), n_spots.end(), by_spot);
        std::size_t a = 0;
        std::size_t b = 0;
        bool any = false;
        while (a < o_spots.size() && b < n_spots.size()) {
            // Moving both on by one pairs duplicates one to one. With two OLD and three NEW
            // stations on a spot, two pairs form, and the third NEW one is passed over and left to
            // the search by distance.
            if (same_spot(o_spots[a], n_spots[b])) {
                pair(o_spots[a].index, n_spots[b].index);
                any = true;
                ++a;
                ++b;
            } else if (by_spot(o_spots[a], n_spots[b])) {
                ++a;
            } else {
                ++b;
            }
        }
        if (any) {
            // pair_nearest knows nothing of the pairs made so far, so a station left in the lists
            // could be paired again and overwrite its first partner.
            std::erase_if(olds, [&](const PlacedStation& p) { return pairing_.new_of_old[p.index] != kUnpaired; });
            std::erase_if(news, [&](const PlacedStation& p) { return pairing_.old_of_new[p.index] != kUnpaired; });
        }
        for (const StationPair& p : pair_nearest(olds, news, limit)) pair(p.old_index, p.new_index);
    }

    void broadcasts() {
        const auto pick = [](const WorldSide& side, std::uint32_t i) { return side.kind(i) == records::RecordKind::atis; };
        std::vector<std::uint32_t> olds = records(old_, pairing_.new_of_old, pick);
        std::vector<std::uint32_t> news = records(new_, pairing_.old_of_new, pick);
        const auto frequency = [](const WorldSide& side, std::uint32_t i) {
            // The flag comes first, so broadcasts without a frequency form a group of their own
            // and never mix with one whose frequency is really 0.0.
            return std::pair(side.has_frequency(i), side.has_frequency(i) ? side.frequency_khz(i) : 0.0);
        };
        by_key(olds, news, frequency, [&](std::span<const std::uint32_t> o, std::span<const std::uint32_t> n) {
            // One text first; the groups are in file order, and stay so
            // through the stable sort by text.
            std::vector<std::uint32_t> same_o(o.begin(), o.end());
            std::vector<std::uint32_t> same_n(n.begin(), n.end());
            const auto text = [](const WorldSide& side, std::uint32_t i) { return side.text(i); };
            by_key(same_o, same_n, text, [&](std::span<const std::uint32_t> to, std::span<const std::uint32_t> tn) {
                in_order(to, tn);
            });
            std::vector<std::uint32_t> left_o;
            std::vector<std::uint32_t> left_n;
            for (const std::uint32_t i : o) {
                if (pairing_.new_of_old[i] == kUnpaired) left_o.push_back(i);
            }
            for (const std::uint32_t i : n) {
                if (pairing_.old_of_new[i] == kUnpaired) left_n.push_back(i);
            }
            in_order(left_o, left_n);
        });
    }

    // Neither offset nor position is looked at, so a placement that moved keeps its partner as
    // long as its text is the same. One with a new text is left to same_offsets.
    void placements() {
        const auto pick = [](const WorldSide& side, std::uint32_t i) {
            return side.kind(i) == records::RecordKind::placement;
        };
        std::vector<std::uint32_t> olds = records(old_, pairing_.new_of_old, pick);
        std::vector<std::uint32_t> news = records(new_, pairing_.old_of_new, pick);
        const auto text = [](const WorldSide& side, std::uint32_t i) { return side.text(i); };
        by_key(olds, news, text, [&](std::span<const std::uint32_t> o, std::span<const std::uint32_t> n) {
            in_order(o, n);
        });
    }

    void same_offsets() {
        const auto any = [](const WorldSide&, std::uint32_t) { return true; };
        std::vector<std::uint32_t> olds = records(old_, pairing_.new_of_old, any);
        std::vector<std::uint32_t> news = records(new_, pairing_.old_of_new, any);
        // The kind is part of the key, so a station never pairs with a placement that took its
        // offset. A VOR at offset 500 renamed from ABC to ABD has different station keys, but
        // meets itself here as long as nothing before it changed in length.
        const auto key = [](const WorldSide& side, std::uint32_t i) { return std::pair(side.offset(i), side.kind(i)); };
        by_key(olds, news, key, [&](std::span<const std::uint32_t> o, std::span<const std::uint32_t> n) {
            in_order(o, n);
        });
    }

    const WorldSide& old_;
    const WorldSide& new_;
    Pairing pairing_;
};

}  // namespace

// Both vectors of the result have one entry for each record of their side, so an empty world gives
// an empty vector on its side and kUnpaired throughout on the other.
Pairing pair_worlds(const WorldSide& old_side, const WorldSide& new_side) {
    return Pairer(old_side, new_side).run();
}

}  // namespace worlddiff
