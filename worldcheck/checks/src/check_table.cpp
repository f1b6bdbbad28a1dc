/*
 * Proves at compile time that the check tables can be indexed by enumerator, and turns severities
 * into words and names into checks.
 */
#include "checks/check_table.hpp"

namespace worldcheck {

namespace {

// The table's order is the order of the enumeration, and so of the names.
constexpr bool table_in_order() {
    for (std::size_t i = 0; i < kChecks.size(); ++i) {
        if (static_cast<std::size_t>(kChecks[i].check) != i) return false;
        // Strictly less, so two checks sharing a name also stop the build.
        if (i > 0 && !(kChecks[i - 1].name < kChecks[i].name)) return false;
    }
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        if (static_cast<std::size_t>(kRanges[i].range) != i) return false;
    }
    return true;
}
static_assert(table_in_order());

}  // namespace

std::string_view severity_name(Severity severity) {
    switch (severity) {
        case Severity::error: return "error";
        case Severity::warning: return "warning";
        case Severity::info: return "info";
    }
    // Reached only by a value cast from outside the enumerators.
    return "";
}

std::optional<Check> check_named(std::string_view name) {
    for (const CheckInfo& info : kChecks) {
        if (info.name == name) return info.check;
    }
    // The match is exact, case included; an unknown name gives nullopt.
    return std::nullopt;
}

}  // namespace worldcheck
