// What a run of worldcheck checks: the checks chosen (--only, --skip), the
// distance of each check that measures one, and the severity from which a
// finding fails the run (--fail-on).
#pragma once

#include <array>
#include <optional>

#include "checks/check_table.hpp"

namespace worldcheck {

struct CheckOptions {
    std::array<bool, kCheckCount> enabled = [] {
        std::array<bool, kCheckCount> all{};
        all.fill(true);
        return all;
    }();
    std::array<double, kRangeCount> range_nm = [] {
        std::array<double, kRangeCount> ranges{};
        for (const RangeInfo& r : kRanges) ranges[static_cast<std::size_t>(r.range)] = r.default_nm;
        return ranges;
    }();
    // Findings of this severity or a graver one make the status 4; none:
    // findings never do.
    std::optional<Severity> fail_on = Severity::error;

    bool on(Check check) const { return enabled[static_cast<std::size_t>(check)]; }
    double range(Range r) const { return range_nm[static_cast<std::size_t>(r)]; }
    double range(Check check) const { return range(check_info(check).range); }
};

}  // namespace worldcheck
