// A run's findings, in the order they are told: files in the order given,
// then by offset, then by check name, then (for pairs) by the other
// station's place. Pair findings are found once for the whole run; the
// checks of a record by itself, and at-sea, as each record's turn comes,
// so that nothing is kept of the findings but the pairs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "checks/check_options.hpp"
#include "checks/land_index.hpp"
#include "checks/pair_finder.hpp"
#include "checks/record_checks.hpp"
#include "sphere/sphere.hpp"
#include "checks/station_store.hpp"

namespace worldcheck {

struct Finding {
    Check check;
    bool text = false;           // subject indexes store.texts, else the stations
    std::uint32_t subject = 0;
    std::optional<std::uint32_t> other;  // the other station of a pair
    std::optional<double> distance_nm;   // of a pair
};

class FindingRun {
public:
    FindingRun(const StationStore& store, const CheckOptions& options);

    // Calls visit(const Finding&) for every finding, in order.
    template <class Visit>
    void for_each(Visit&& visit) const;

    const StationStore& store() const { return store_; }
    const CheckOptions& options() const { return options_; }

private:
    template <class Visit>
    void station(std::uint32_t index, std::size_t& next_pair, Visit& visit) const;
    // The other station of a pair a little ahead, its vector, and then its
    // texts, on their way from memory while this pair is written: the
    // other of a pair lies anywhere in the store, and waiting for it each
    // time took half the writing of a 20 MB world. Pair by pair, as a
    // crowded world's station has a dozen.
    void prefetch_pair(std::size_t pair) const {
        constexpr std::size_t kAhead = 16;
        if (pair + kAhead < pairs_.size()) {
            const std::uint32_t other = pairs_[pair + kAhead].second;
            store_.prefetch(other);
            prefetch_memory(&vectors_[other]);
        }
        if (pair + kAhead / 2 < pairs_.size()) store_.prefetch_texts(pairs_[pair + kAhead / 2].second);
    }

    // The station at a place in the order; the store is nearly always in
    // order already (one file, its sections in the order of the file), and
    // then no order is kept.
    std::uint32_t station_at(std::size_t place) const {
        return station_order_.empty() ? static_cast<std::uint32_t>(place) : station_order_[place];
    }

    const StationStore& store_;
    const CheckOptions& options_;
    std::vector<std::uint32_t> station_order_;  // empty: the store's own
    std::vector<std::uint32_t> text_order_;
    LargeVector<sphere::UnitVector> vectors_;  // each station's, for the pairs and their distances
    LargeVector<PairFinding> pairs_;  // by the first station's place, check, the second's place
    std::unique_ptr<LandIndex> land_;
};

template <class Visit>
void FindingRun::station(std::uint32_t index, std::size_t& next_pair, Visit& visit) const {
    const Station& s = store_[index];
    const CheckSet alone = station_findings(s, store_.ident(s), store_.name(s), options_);
    const bool at_sea = land_ && in_pair_checks(s) &&
                        !land_->land_within(s.latitude, s.longitude, vectors_[index], options_.range(Check::at_sea));
    const bool paired = next_pair < pairs_.size() && pairs_[next_pair].first == index;
    if (!at_sea && !paired && std::none_of(alone.begin(), alone.end(), [](bool f) { return f; })) return;
    for (std::size_t c = 0; c < kCheckCount; ++c) {
        const auto check = static_cast<Check>(c);
        if (alone[c] || (check == Check::at_sea && at_sea)) visit(Finding{check, false, index, {}, {}});
        while (next_pair < pairs_.size() && pairs_[next_pair].first == index && pairs_[next_pair].check == check) {
            prefetch_pair(next_pair);
            const PairFinding& p = pairs_[next_pair++];
            visit(Finding{check, false, index, p.second, pair_distance_nm(vectors_[index], vectors_[p.second])});
        }
    }
}

template <class Visit>
void FindingRun::for_each(Visit&& visit) const {
    std::size_t next_pair = 0;
    std::size_t t = 0;
    auto text_before = [&](const Station& s) {
        const TextRecord& r = store_.texts[text_order_[t]];
        return r.file != s.file ? r.file < s.file : r.offset < s.offset;
    };
    auto texts = [&](std::size_t at) {
        const TextRecord& r = store_.texts[at];
        for (std::size_t c = 0; c < kCheckCount; ++c) {
            if (r.findings[c]) visit(Finding{static_cast<Check>(c), true, static_cast<std::uint32_t>(at), {}, {}});
        }
    };
    constexpr std::size_t kLandAhead = 8;
    for (std::size_t place = 0; place < store_.size(); ++place) {
        const std::uint32_t index = station_at(place);
        prefetch_pair(next_pair);
        if (land_ && place + kLandAhead < store_.size()) {
            const Station& ahead = store_[station_at(place + kLandAhead)];
            land_->prefetch(ahead.latitude, ahead.longitude);
        }
        while (t < text_order_.size() && text_before(store_[index])) texts(text_order_[t++]);
        station(index, next_pair, visit);
    }
    while (t < text_order_.size()) texts(text_order_[t++]);
}

}  // namespace worldcheck
