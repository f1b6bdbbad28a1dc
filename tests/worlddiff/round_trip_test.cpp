// The round trip: for a world A and a copy B made from A by worldpatch's
// edits, the edits worlddiff writes (CSV and JSON Lines) from A to B, given
// to worldpatch with A, give a world whose export equals B's, record for
// record and value for value, digests included. Over the samples and
// generated worlds, uniform and clustered, whole and with random bytes
// changed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "support/diff_in_process.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/patch_in_process.hpp"

namespace {

using worlddiff::DiffFormat;

// Texts a name may take: code page 437 holds every character, and some
// need quoting or escaping in CSV and JSON.
const std::vector<std::string> kNamePieces{"A", "B", "Z", " ", ",", "\"", "\\", "\xc3\x89", "\xc3\xb1", "\xe2\x96\x91",
                                           "\x01", "\t", "7", "-"};

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string random_text(std::mt19937& random, std::size_t most, bool ascii) {
        std::string text;
        const std::size_t length = random() % (most + 1);
        while (text.size() < length) {
            if (ascii) {
                text += static_cast<char>(0x20 + random() % 0x5F);
            } else {
                text += kNamePieces[random() % kNamePieces.size()];
            }
        }
        if (!ascii) {
            // At most `most` code page 437 characters: each piece is one.
            std::size_t characters = 0;
            std::string cut;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                if ((b & 0xC0) != 0x80 && ++characters > most) break;
                cut += text[i];
            }
            text = cut;
        }
        // Blanks that end a text are dropped by the export; keep none.
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // Edits to about one record in eight of A, as a user makes them.
    nlohmann::json edit_rows(const nlohmann::json& records, std::mt19937& random) {
        // A broadcast is known by its frequency: one retuned onto a
        // frequency that another holds would pair with that one (and is
        // removed and added where the other was also retexted). Retunes go
        // to frequencies that no broadcast of A holds.
        std::set<double> held;
        for (const nlohmann::json& r : records) {
            if (r["kind"] == "atis" && r["frequency_khz"].is_number()) held.insert(r["frequency_khz"].get<double>());
        }
        nlohmann::json rows = nlohmann::json::array();
        for (const nlohmann::json& r : records) {
            if (random() % 8 != 0) continue;
            nlohmann::json row{{"offset", r["offset"]}, {"kind", r["kind"]}};
            const std::string kind = r["kind"];
            const int what = static_cast<int>(random() % 5);
            if (kind == "vor" || kind == "ndb") {
                if (what == 0) row["name"] = random_text(random, 24, false);
                if (what == 1) row["ident"] = random_text(random, 5, false);
                if (what == 2 && r["latitude_deg"].is_number()) {
                    // A few miles, or far (the same offset still pairs it).
                    const double step = random() % 2 == 0 ? 0.1 : 7.0;
                    const double lat = r["latitude_deg"].get<double>();
                    row["latitude_deg"] = lat > 0 ? lat - step : lat + step;
                    row["longitude_deg"] = r["longitude_deg"].get<double>() * 0.999;
                }
                if (what == 3) {
                    row["elevation_m"] = random() % 4000;
                    row["elevation_ft"] = nullptr;
                }
                if (what == 4 && kind == "ndb") row["frequency_khz"] = static_cast<double>(1900 + random() % 15000) / 10;
                if (what == 4 && r["course_deg"].is_number()) row["course_deg"] = static_cast<double>(random() % 3600) / 10;
            } else if (r["text"].is_string()) {
                const std::string text = r["text"];
                // Never longer than the text was, so that it fits its record.
                if (what < 3) row["text"] = random_text(random, text.size() / 2, kind == "atis");
                if (kind == "atis" && what >= 2) {
                    double frequency = 0;
                    do {
                        frequency = 118000 + 10 * static_cast<double>(random() % 1900);
                    } while (held.count(frequency) > 0);
                    row["frequency_khz"] = frequency;
                }
            }
            if (row.size() > 2) rows.push_back(row);
        }
        return rows;
    }

    static nlohmann::json exported(const std::string& path) {
        nlohmann::json rows = support::rows_from_jsonl(support::export_in_process("jsonl", {path}).out);
        for (nlohmann::json& row : rows) row.erase("file");
        return rows;
    }

    struct Totals {
        std::size_t worlds = 0, records = 0, edits = 0, changed = 0, equal = 0;
    };

    void round_trip(const std::string& a, std::mt19937& random, Totals& totals) {
        const support::ExportResult export_a = support::export_in_process("jsonl", {a});
        const nlohmann::json records = support::rows_from_jsonl(export_a.out);
        std::string edits;
        const nlohmann::json rows = edit_rows(records, random);
        for (const nlohmann::json& row : rows) edits += row.dump() + "\n";
        worldpatch::PatchOptions make_b;
        make_b.world = a;
        make_b.edits = dir_ + "/user-edits.jsonl";
        make_b.output = dir_ + "/b.scx";
        const support::PatchResult b = support::patch_in_process(make_b, edits);
        ASSERT_TRUE(b.status == 0 || b.status == 3) << b.err;
        const nlohmann::json want = exported(dir_ + "/b.scx");
        ++totals.worlds;
        totals.records += records.size();
        totals.edits += rows.size();
        for (const DiffFormat format : {DiffFormat::csv, DiffFormat::jsonl}) {
            const support::DiffResult d = support::diff_in_process(a, dir_ + "/b.scx", format);
            // Damage in A (and so in B) is trouble; edits are written all the same.
            EXPECT_EQ(d.status, export_a.status == 3 ? 2 : rows.empty() ? 0 : 1) << d.err;
            EXPECT_EQ(d.err.find(" are not in the edits"), std::string::npos) << d.err;
            worldpatch::PatchOptions make_c;
            make_c.world = a;
            make_c.edits = dir_ + (format == DiffFormat::csv ? "/diff.csv" : "/diff.jsonl");
            make_c.output = dir_ + "/c.scx";
            const support::PatchResult c = support::patch_in_process(make_c, d.out);
            EXPECT_EQ(c.status, b.status) << c.err;
            const nlohmann::json got = exported(dir_ + "/c.scx");
            // The first record that differs, not the whole export.
            for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
                if (got[i] != want[i]) {
                    ADD_FAILURE() << "record " << i << ": " << got[i].dump() << " where B has " << want[i].dump();
                    break;
                }
            }
            EXPECT_EQ(got.size(), want.size());
            if (got == want) ++totals.equal;
            if (format == DiffFormat::jsonl) totals.changed += static_cast<std::size_t>(std::count(d.out.begin(), d.out.end(), '\n'));
        }
    }

    std::string dir_;
};

TEST_F(RoundTrip, GeneratedWorlds) {
    Totals totals;
    std::mt19937 random(2026);
    for (std::uint32_t seed = 1; seed <= 36; ++seed) {
        SCOPED_TRACE(seed);
        fixture::WorldBuilder w = seed % 3 == 0   ? fixture::clustered_navaid_world(300 + 40 * seed, seed)
                                  : seed % 3 == 1 ? fixture::large_navaid_world(6000 + 500 * seed, seed)
                                                  : fixture::large_atis_world(6000 + 500 * seed, seed);
        std::vector<std::uint8_t> bytes = w.bytes();
        // Every fourth with bytes changed past the header: names with bytes
        // above 0x7F and control characters, sections ended by damage.
        if (seed % 4 == 0) {
            for (int i = 0; i < 20; ++i) bytes[128 + random() % (bytes.size() - 128)] = static_cast<std::uint8_t>(random());
        }
        const std::string a = dir_ + "/a.scx";
        support::write_bytes(a, bytes);
        round_trip(a, random, totals);
    }
    for (const char* sample : {"/WORLD3.SCX", "/WORLD4.SCX"}) round_trip(std::string(EXAMPLES_DIR) + sample, random, totals);
    std::cout << "round trip: " << totals.worlds << " worlds, " << totals.records << " records, " << totals.edits
              << " records edited, " << totals.changed << " rows of edits written by worlddiff, "
              << totals.equal << " of " << 2 * totals.worlds << " patched worlds exported as B\n";
    EXPECT_GT(totals.records, 10000u);
    EXPECT_GT(totals.edits, 1000u);
}

}  // namespace
