#include "pairing/pairing.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <tuple>

#include "pairing/nearest_pairs.hpp"
#include "pairing/sphere.hpp"

namespace worlddiff {

namespace {

constexpr std::uint32_t kUnpaired = Pairing::kUnpaired;

class Pairer {
public:
    Pairer(const WorldSide& old_side, const WorldSide& new_side) : old_(old_side), new_(new_side) {
        pairing_.new_of_old.assign(old_side.size(), kUnpaired);
        pairing_.old_of_new.assign(new_side.size(), kUnpaired);
    }

    Pairing run() && {
        stations();
        broadcasts();
        placements();
        same_offsets();
        return std::move(pairing_);
    }

private:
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
            if (ko < kn) {
                ++o;
            } else if (kn < ko) {
                ++n;
            } else {
                std::size_t o_end = o;
                std::size_t n_end = n;
                while (o_end < olds.size() && key(old_, olds[o_end]) == ko) ++o_end;
                while (n_end < news.size() && key(new_, news[n_end]) == kn) ++n_end;
                group(std::span(olds).subspan(o, o_end - o), std::span(news).subspan(n, n_end - n));
                o = o_end;
                n = n_end;
            }
        }
    }

    // Pairs the first of one with the first of the other, and so on.
    void in_order(std::span<const std::uint32_t> olds, std::span<const std::uint32_t> news) {
        for (std::size_t i = 0; i < olds.size() && i < news.size(); ++i) pair(olds[i], news[i]);
    }

    void stations() {
        const auto pick = [](const WorldSide& side, std::uint32_t i) { return side.station(i); };
        std::vector<std::uint32_t> olds = records(old_, pairing_.new_of_old, pick);
        std::vector<std::uint32_t> news = records(new_, pairing_.old_of_new, pick);
        const auto key = [](const WorldSide& side, std::uint32_t i) { return std::pair(side.kind(i), side.ident(i)); };
        const double limit = squared_chord_of_miles(kPairingMiles);
        std::vector<PlacedStation> placed_old;
        std::vector<PlacedStation> placed_new;
        by_key(olds, news, key, [&](std::span<const std::uint32_t> o, std::span<const std::uint32_t> n) {
            const auto place = [](const WorldSide& side, std::span<const std::uint32_t> list,
                                  std::vector<PlacedStation>& placed) {
                placed.clear();
                for (const std::uint32_t i : list) {
                    placed.push_back({sphere_point(side.latitude(i), side.longitude(i)), i});
                }
            };
            place(old_, o, placed_old);
            place(new_, n, placed_new);
            for (const StationPair& p : pair_nearest(placed_old, placed_new, limit)) pair(p.old_index, p.new_index);
        });
    }

    void broadcasts() {
        const auto pick = [](const WorldSide& side, std::uint32_t i) { return side.kind(i) == RecordKind::atis; };
        std::vector<std::uint32_t> olds = records(old_, pairing_.new_of_old, pick);
        std::vector<std::uint32_t> news = records(new_, pairing_.old_of_new, pick);
        const auto frequency = [](const WorldSide& side, std::uint32_t i) {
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

    void placements() {
        const auto pick = [](const WorldSide& side, std::uint32_t i) {
            return side.kind(i) == RecordKind::placement;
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

Pairing pair_worlds(const WorldSide& old_side, const WorldSide& new_side) {
    return Pairer(old_side, new_side).run();
}

}  // namespace worlddiff
