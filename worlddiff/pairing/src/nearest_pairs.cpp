#include "pairing/nearest_pairs.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>

namespace worlddiff {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

double coordinate(const sphere::UnitVector& p, unsigned axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// NEW's stations by position: each distinct position once, holding its
// stations in file order, of which the first not yet paired is the one a
// search finds there. The positions lie in an implicit k-d tree (the node
// of the range [lo, hi) is its middle, split on axis depth % 3) that counts
// in each node the positions of its range with stations left.
class NewPositions {
public:
    explicit NewPositions(std::span<const PlacedStation> news) : news_(news) {
        std::vector<std::uint32_t> order(news.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto key = [&](std::uint32_t i) {
            const sphere::UnitVector& p = news[i].point;
            return std::tuple(p.x, p.y, p.z, news[i].index);
        };
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        members_ = order;
        for (std::uint32_t i = 0; i < order.size();) {
            std::uint32_t end = i + 1;
            const sphere::UnitVector& p = news[order[i]].point;
            while (end < order.size() && news[order[end]].point.x == p.x && news[order[end]].point.y == p.y &&
                   news[order[end]].point.z == p.z) {
                ++end;
            }
            spots_.push_back({p, i, end});
            i = end;
        }
        alive_.assign(spots_.size(), 0);
        build(0, spots_.size(), 0);
    }

    struct Found {
        double squared_chord;
        std::uint32_t news_at;  // the station's place in news
        std::uint32_t spot;
    };

    // The nearest station left within the limit, the first in file order
    // of those as near; spot is kNone when there is none.
    Found nearest(const sphere::UnitVector& q, double limit) const {
        Found best{limit, kNone, kNone};
        search(q, 0, spots_.size(), 0, best);
        return best;
    }

    // Whether the station found is still the first left at its position.
    bool still_first(const Found& f) const {
        const Spot& s = spots_[f.spot];
        return s.head < s.end && members_[s.head] == f.news_at;
    }

    void take(const Found& f) {
        Spot& s = spots_[f.spot];
        ++s.head;
        if (s.head < s.end) return;
        std::size_t lo = 0;
        std::size_t hi = spots_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            --alive_[mid];
            if (mid == f.spot) break;
            if (f.spot < mid) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
    }

private:
    struct Spot {
        sphere::UnitVector point;
        std::uint32_t head;  // into members_: the first station left
        std::uint32_t end;
    };

    void build(std::size_t lo, std::size_t hi, unsigned depth) {
        if (lo >= hi) return;
        const std::size_t mid = lo + (hi - lo) / 2;
        const unsigned axis = depth % 3;
        std::nth_element(spots_.begin() + static_cast<std::ptrdiff_t>(lo),
                         spots_.begin() + static_cast<std::ptrdiff_t>(mid),
                         spots_.begin() + static_cast<std::ptrdiff_t>(hi), [axis](const Spot& a, const Spot& b) {
                             return coordinate(a.point, axis) < coordinate(b.point, axis);
                         });
        alive_[mid] = static_cast<std::uint32_t>(hi - lo);
        build(lo, mid, depth + 1);
        build(mid + 1, hi, depth + 1);
    }

    void search(const sphere::UnitVector& q, std::size_t lo, std::size_t hi, unsigned depth, Found& best) const {
        if (lo >= hi) return;
        const std::size_t mid = lo + (hi - lo) / 2;
        if (alive_[mid] == 0) return;
        const Spot& s = spots_[mid];
        if (s.head < s.end) {
            const double d = sphere::squared_chord(q, s.point);
            const std::uint32_t at = members_[s.head];
            if (d < best.squared_chord ||
                (d == best.squared_chord && (best.spot == kNone || news_[at].index < news_[best.news_at].index))) {
                best = {d, at, static_cast<std::uint32_t>(mid)};
            }
        }
        const unsigned axis = depth % 3;
        const double diff = coordinate(q, axis) - coordinate(s.point, axis);
        const bool left_first = diff < 0;
        search(q, left_first ? lo : mid + 1, left_first ? mid : hi, depth + 1, best);
        // A position on the far side is at least diff away on this axis.
        if (diff * diff <= best.squared_chord) {
            search(q, left_first ? mid + 1 : lo, left_first ? hi : mid, depth + 1, best);
        }
    }

    std::span<const PlacedStation> news_;
    std::vector<std::uint32_t> members_;  // places in news_, by position, then file order
    std::vector<Spot> spots_;
    std::vector<std::uint32_t> alive_;  // by node: positions with stations left
};

}  // namespace

std::vector<StationPair> pair_nearest_by_every_pair(std::span<const PlacedStation> olds,
                                                    std::span<const PlacedStation> news, double limit_squared_chord) {
    struct Candidate {
        double squared_chord;
        std::uint32_t old_at;
        std::uint32_t new_at;
    };
    std::vector<Candidate> candidates;
    for (std::uint32_t o = 0; o < olds.size(); ++o) {
        for (std::uint32_t n = 0; n < news.size(); ++n) {
            const double d = sphere::squared_chord(olds[o].point, news[n].point);
            if (d <= limit_squared_chord) candidates.push_back({d, o, n});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        return std::tuple(a.squared_chord, olds[a.old_at].index, news[a.new_at].index) <
               std::tuple(b.squared_chord, olds[b.old_at].index, news[b.new_at].index);
    });
    std::vector<bool> old_taken(olds.size());
    std::vector<bool> new_taken(news.size());
    std::vector<StationPair> pairs;
    for (const Candidate& c : candidates) {
        if (old_taken[c.old_at] || new_taken[c.new_at]) continue;
        old_taken[c.old_at] = true;
        new_taken[c.new_at] = true;
        pairs.push_back({olds[c.old_at].index, news[c.new_at].index});
    }
    return pairs;
}

std::vector<StationPair> pair_nearest(std::span<const PlacedStation> olds, std::span<const PlacedStation> news,
                                      double limit_squared_chord) {
    if (olds.empty() || news.empty()) return {};
    if (olds.size() * news.size() <= 1024) return pair_nearest_by_every_pair(olds, news, limit_squared_chord);

    NewPositions positions(news);
    // Each OLD station's nearest NEW one as last looked up. A lookup only
    // grows farther as NEW's stations are taken, so the least entry whose
    // station is still there is the nearest pair of all that are left.
    struct Entry {
        double squared_chord;
        std::uint32_t old_index;
        std::uint32_t new_index;
        std::uint32_t old_at;
        NewPositions::Found found;
        bool operator>(const Entry& e) const {
            return std::tie(squared_chord, old_index, new_index) > std::tie(e.squared_chord, e.old_index, e.new_index);
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto look_up = [&](std::uint32_t old_at) {
        const NewPositions::Found f = positions.nearest(olds[old_at].point, limit_squared_chord);
        if (f.spot == kNone) return;
        queue.push({f.squared_chord, olds[old_at].index, news[f.news_at].index, old_at, f});
    };
    for (std::uint32_t o = 0; o < olds.size(); ++o) look_up(o);
    std::vector<StationPair> pairs;
    while (!queue.empty()) {
        const Entry e = queue.top();
        queue.pop();
        if (positions.still_first(e.found)) {
            positions.take(e.found);
            pairs.push_back({e.old_index, e.new_index});
        } else {
            look_up(e.old_at);
        }
    }
    return pairs;
}

}  // namespace worlddiff
