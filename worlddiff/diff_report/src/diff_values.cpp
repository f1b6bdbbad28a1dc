/*
 * Folds equality over the table's value fields: two absent values are equal, an absent and a
 * present one differ.
 */
#include "diff_report/diff_values.hpp"

#include "records/export_fields.hpp"

namespace worlddiff {

bool same_values(const records::ExportRecord& a, const records::ExportRecord& b) {
    bool same = true;
    records::for_each_value_field([&](const auto& field, auto) { same = same && field.get(a) == field.get(b); });
    return same;
}

}  // namespace worlddiff
