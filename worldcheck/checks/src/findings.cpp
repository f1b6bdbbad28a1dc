#include "checks/findings.hpp"

namespace worldcheck {

FindingRun::FindingRun(const StationStore& store, const CheckOptions& options)
    : store_(store), options_(options), pairs_(find_pairs(store, options)) {
    station_order_.resize(store.size());
    std::iota(station_order_.begin(), station_order_.end(), 0u);
    std::stable_sort(station_order_.begin(), station_order_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return comes_before(store[a], store[b]); });
    // Each station's place in the order, for sorting the pairs by it.
    std::vector<std::uint32_t> place(store.size());
    for (std::uint32_t i = 0; i < station_order_.size(); ++i) place[station_order_[i]] = i;
    std::sort(pairs_.begin(), pairs_.end(), [&](const PairFinding& a, const PairFinding& b) {
        if (a.first != b.first) return place[a.first] < place[b.first];
        if (a.check != b.check) return a.check < b.check;
        return place[a.second] < place[b.second];
    });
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
