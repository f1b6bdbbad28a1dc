// The values kept for the records that rows change, put one after another
// into blocks of 64 KiB that go to a temporary file as they fill, and read
// back by the word put gave: edits of every shape (numbers, texts of every
// length up to some hundreds of bytes, nothing given, several fields),
// enough of them to fill many blocks, so that values and their lengths
// fall across the ends of blocks, read back in the order put and in a
// shuffled one, which reads spilled blocks again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "planner/field_value.hpp"
#include "planner/kept_values.hpp"

namespace {

using worldpatch::FieldValue;
using worldpatch::GivenField;
using worldpatch::GivenValue;
using worldpatch::RecordEdits;

RecordEdits edits_numbered(std::size_t n) {
    RecordEdits edits;
    edits.line = 2 + n;
    // A shape for each n: a number (most of them, so that fixed-size words
    // fall across the ends of blocks), a text of n % 300 bytes, both, an
    // absent value, or several fields, each its own line.
    const std::string text(n % 300, static_cast<char>('A' + n % 26));
    auto number = [&](double v) { return FieldValue{FieldValue::Kind::number, v, {}}; };
    auto named = [&] { return FieldValue{FieldValue::Kind::text, 0, text}; };
    switch (n % 8) {
        case 0: edits.fields.push_back({worldpatch::field::latitude, {number(-55.25 + n), 2 + n}}); break;
        case 1: edits.fields.push_back({worldpatch::field::name, {named(), 2 + n}}); break;
        case 2:
            edits.fields.push_back({worldpatch::field::ident, {named(), 3 + n}});
            edits.fields.push_back({worldpatch::field::elevation_m, {number(static_cast<double>(n % 9000)), 2 + n}});
            break;
        case 3: edits.fields.push_back({worldpatch::field::course, {FieldValue{}, 2 + n}}); break;
        case 5:
        case 6:
        case 7: edits.fields.push_back({worldpatch::field::longitude, {number(n * 0.125), 2 + n}}); break;
        case 4:
            for (const std::size_t field : {worldpatch::field::name, worldpatch::field::latitude,
                                            worldpatch::field::longitude, worldpatch::field::text}) {
                edits.fields.push_back({field, {field == worldpatch::field::latitude ? number(1.0 / (1 + n)) : named(),
                                                7 * n + field}});
            }
            break;
    }
    return edits;
}

bool same_edits(const RecordEdits& a, const RecordEdits& b) {
    if (a.line != b.line || a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const GivenField& x = a.fields[i];
        const GivenField& y = b.fields[i];
        if (x.field != y.field || x.given.line != y.given.line || x.given.value.kind != y.given.value.kind ||
            !(x.given.value == y.given.value)) {
            return false;
        }
    }
    return true;
}

TEST(KeptValues, EditsOfEveryShapeAcrossManyBlocksReadBackAsPut) {
    constexpr std::size_t kEdits = 20000;  // some 80 bytes each: about 25 blocks
    worldpatch::KeptValues kept;
    std::vector<std::uint64_t> words;
    for (std::size_t n = 0; n < kEdits; ++n) words.push_back(kept.put(edits_numbered(n)));
    ASSERT_EQ(kept.records(), kEdits);
    std::vector<std::size_t> order(kEdits);
    for (std::size_t n = 0; n < kEdits; ++n) order[n] = n;
    std::vector<std::size_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(36));
    for (const auto* reading : {&order, &shuffled}) {
        std::size_t mismatches = 0;
        for (const std::size_t n : *reading) {
            if (!same_edits(kept.get(words[n]), edits_numbered(n)) && ++mismatches <= 5) {
                ADD_FAILURE() << "edits " << n << " (at " << words[n] << ") read back otherwise";
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }
    EXPECT_FALSE(kept.failed());
}

}  // namespace
