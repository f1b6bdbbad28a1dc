#include "checks/findings.hpp"

#include <array>

namespace worldcheck {

namespace {

constexpr std::size_t kPairRuns = 1024;

}  // namespace

FindingRun::FindingRun(const StationStore& store, const CheckOptions& options)
    : store_(store), options_(options), vectors_(station_vectors(store)), pairs_(find_pairs(store, options, vectors_)) {
    bool in_order = true;
    for (std::size_t i = 1; i < store.size() && in_order; ++i) in_order = comes_before(store[i - 1], store[i]);
    // Each station's place in the order, for putting the pairs in it.
    std::vector<std::uint32_t> place;
    if (!in_order) {
        station_order_.resize(store.size());
        std::iota(station_order_.begin(), station_order_.end(), 0u);
        std::stable_sort(station_order_.begin(), station_order_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return comes_before(store[a], store[b]); });
        place.resize(store.size());
        for (std::uint32_t i = 0; i < station_order_.size(); ++i) place[station_order_[i]] = i;
    }
    auto place_of = [&](std::uint32_t station) { return place.empty() ? station : place[station]; };
    // The pairs in the order they are told: by their first station's place,
    // check, and the second's place. First into runs by the high bits of
    // the first's place, each pair swapped straight to the end of its run
    // (a thousand runs at most, whose ends stay in the cache), then each
    // run, small enough to stay in the cache, put in order by counting.
    auto told_before = [&](const PairFinding& x, const PairFinding& y) {
        if (x.first != y.first) return place_of(x.first) < place_of(y.first);
        if (x.check != y.check) return x.check < y.check;
        return place_of(x.second) < place_of(y.second);
    };
    int shift = 0;
    while ((store.size() >> shift) >= kPairRuns) ++shift;
    std::array<std::size_t, kPairRuns + 1> starts{};
    for (const PairFinding& p : pairs_) ++starts[(place_of(p.first) >> shift) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::array<std::size_t, kPairRuns> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    for (std::size_t run = 0; run < kPairRuns; ++run) {
        while (next[run] < starts[run + 1]) {
            PairFinding& p = pairs_[next[run]];
            const std::size_t to = place_of(p.first) >> shift;
            if (to == run) {
                ++next[run];
            } else {
                std::swap(p, pairs_[next[to]++]);
            }
        }
    }
    // Each run by the first's place, counted into a buffer and back, then
    // the pairs of each station (most have one or none) by the rest.
    std::vector<std::size_t> counts((std::size_t{1} << shift) + 1);
    std::vector<PairFinding> buffer;
    for (std::size_t run = 0; run < kPairRuns; ++run) {
        const auto begin = pairs_.begin() + static_cast<std::ptrdiff_t>(starts[run]);
        const auto end = pairs_.begin() + static_cast<std::ptrdiff_t>(starts[run + 1]);
        if (end - begin < 2) continue;
        const std::size_t low = run << shift;
        std::fill(counts.begin(), counts.end(), 0);
        for (auto p = begin; p != end; ++p) ++counts[place_of(p->first) - low + 1];
        for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        buffer.resize(static_cast<std::size_t>(end - begin));
        for (auto p = begin; p != end; ++p) buffer[counts[place_of(p->first) - low]++] = *p;
        for (auto from = buffer.begin(); from != buffer.end();) {
            auto to = from + 1;
            while (to != buffer.end() && to->first == from->first) ++to;
            if (to - from > 1) std::sort(from, to, told_before);
            from = to;
        }
        std::copy(buffer.begin(), buffer.end(), begin);
    }
    text_order_.resize(store.texts.size());
    std::iota(text_order_.begin(), text_order_.end(), 0u);
    std::stable_sort(text_order_.begin(), text_order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const TextRecord& x = store.texts[a];
        const TextRecord& y = store.texts[b];
        return x.file != y.file ? x.file < y.file : x.offset < y.offset;
    });
    if (options.on(Check::at_sea)) land_ = std::make_unique<LandIndex>();
}

}  // namespace worldcheck
