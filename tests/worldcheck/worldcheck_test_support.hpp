// Worlds of a few stations built for one case each, and worldcheck run on
// them, its JSON Lines read back strictly (nlohmann's parser throws on
// anything that is not JSON).
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"
#include "world/coord24.hpp"

namespace check_test {

using nlohmann::json;

// A station of a case: degrees, and for a VOR its channel (frequency
// 108.00 MHz + channel x 50 kHz), for an NDB its BCD kHz and tenths.
struct CaseStation {
    bool vor = true;
    std::string ident = "AAA";
    std::string name = "ALDER";
    double latitude = 45;
    double longitude = 5;
    std::uint16_t channel = 86;  // 112.30 MHz
    std::uint16_t khz_bcd = 0x0344;
    std::uint8_t tenths = 0;
    std::uint16_t elevation_m = 100;
};

// The stations into a world (VORs by channel, then the NDBs); offsets[i] is
// where station i's record starts.
struct CaseWorld {
    fixture::WorldBuilder w;
    std::vector<std::uint64_t> offsets;
    explicit CaseWorld(const std::vector<CaseStation>& stations) {
        offsets.resize(stations.size());
        std::map<std::uint16_t, std::vector<std::size_t>> by_channel;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (stations[i].vor) by_channel[stations[i].channel].push_back(i);
        }
        if (!by_channel.empty()) {
            // The walk starts on the table's first channel and moves to the
            // next channel with a run at each break.
            w.vor_section(by_channel.begin()->first, by_channel.rbegin()->first);
            for (const auto& [channel, indices] : by_channel) {
                w.run_starts_here(channel);
                for (const std::size_t i : indices) {
                    offsets[i] = w.position();
                    w.vor(station(stations[i]));
                }
                w.brk();
            }
        }
        w.ndb_section();
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (stations[i].vor) continue;
            offsets[i] = w.position();
            w.ndb(station(stations[i]), stations[i].khz_bcd, stations[i].tenths);
        }
        w.ndb_section_ends_here();
    }
    static fixture::Station station(const CaseStation& s) {
        return fixture::Station{s.ident, s.name, fixture::latitude_value(s.latitude),
                                fixture::longitude_value(s.longitude), s.elevation_m};
    }
};

// The position the export gives for a station of a case.
inline double exported_latitude(double degrees) { return world::latitude_degrees(world::Coord24{fixture::latitude_value(degrees)}); }
inline double exported_longitude(double degrees) {
    return world::longitude_degrees(world::Coord24{fixture::longitude_value(degrees)});
}

struct CheckResult {
    int status = -1;
    std::vector<json> findings;
    std::string err;
    std::string out;
};

class WorldcheckTest : public support::ProgramTest {
protected:
    support::RunResult worldcheck(const std::vector<std::string>& args, support::RunOptions options = {}) const {
        options.binary_stdout = true;
        if (options.cwd.empty()) options.cwd = dir_;
        return support::run_program(WORLDCHECK_EXE, args, options);
    }

    // --format jsonl ARGS, every line parsed.
    CheckResult findings(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--format", "jsonl"});
        const support::RunResult r = worldcheck(args);
        CheckResult c{r.status, {}, r.err, r.out};
        std::size_t at = 0;
        while (at < r.out.size()) {
            const std::size_t end = r.out.find('\n', at);
            EXPECT_NE(end, std::string::npos) << "last line unended";
            if (end == std::string::npos) break;
            c.findings.push_back(json::parse(r.out.substr(at, end - at)));
            at = end + 1;
        }
        return c;
    }

    // The findings of one check only.
    static std::vector<json> of(const CheckResult& r, const std::string& check) {
        std::vector<json> found;
        for (const json& f : r.findings) {
            if (f.at("check") == check) found.push_back(f);
        }
        return found;
    }
};

}  // namespace check_test
