// Each check at its edges: pairs just inside and just outside each
// distance, at the distance itself, across 180 degrees and over a pole, in
// two files, the same-site and same-name exemptions; the checks of one
// record on either side of each limit.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "worldcheck/worldcheck_test_support.hpp"

namespace check_test {
namespace {

// Builds small worlds of one, two or three stations, writes each to a file, runs worldcheck on it
// and counts the findings of the check under test. The pair tests mostly take their stations and
// default distances from one table, kPairKinds, and move copies of them, so the table stays the
// same from test to test. The tests of one record go through their own tables, where each row
// gives a value next to a limit and says whether a finding is due. Counts are narrowed to one
// check by name, because a station placed for one check can also set off others.
struct PairKind {
    std::string check;
    // The option that replaces this check's distance, used where a test needs a limit other than
    // the default.
    std::string option;
    // Must equal the program's own default in nautical miles: the inside and outside test passes
    // no range option and relies on it.
    double limit_nm;
    CaseStation a, b;
};

// Sets only the texts and the channel; position and elevation stay as CaseStation has them, so a
// test moves just what it is about.
CaseStation vor(std::string ident, std::string name, std::uint16_t channel) {
    CaseStation s;
    s.ident = std::move(ident);
    s.name = std::move(name);
    s.channel = channel;
    return s;
}
// Starts from a VOR record and turns it into an NDB. The frequency is written with its decimal
// digits as hex digits, so 0x0344 is 344 kHz and a digit of A to F makes it unreadable.
CaseStation ndb(std::string ident, std::string name, std::uint16_t khz_bcd) {
    CaseStation s = vor(std::move(ident), std::move(name), 0);
    s.vor = false;
    s.khz_bcd = khz_bcd;
    return s;
}

// Each pair shares what its check looks for and differs in the rest: the same-frequency rows have
// two idents and two names, the duplicate-ident rows two frequencies. The first two rows hold the
// same stations, and only the distance decides which check reports them. The first row is also
// used by its index in the test of two files, so a new row belongs at the end.
const std::vector<PairKind> kPairKinds{
    {"vor-same-frequency", "--vor-frequency-range", 50, vor("VAA", "ALDER", 86), vor("VBB", "BRENT", 86)},
    {"same-site", "--same-site-range", 0.1, vor("VAA", "ALDER", 86), vor("VBB", "BRENT", 86)},
    {"ndb-same-frequency", "--ndb-frequency-range", 15, ndb("NAA", "ALDER", 0x0344), ndb("NBB", "BRENT", 0x0344)},
    {"vor-duplicate-ident", "--vor-ident-range", 600, vor("VAA", "ALDER", 86), vor("VAA", "BRENT", 90)},
    {"ndb-duplicate-ident", "--ndb-ident-range", 50, ndb("NAA", "ALDER", 0x0344), ndb("NAA", "BRENT", 0x0400)},
};

// Degrees of latitude for a distance along a meridian.
double degrees_for(double nm) { return nm / (3440.065 * 3.14159265358979323846 / 180.0); }

// Prints 17 significant digits, enough for a double to be read back as exactly the same value.
// With fewer, the limit handed to the program could round across the distance it is compared with.
std::string shortest(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

class Pairs : public WorldcheckTest {
protected:
    // Writes both stations into one world, in the order given, and puts its path after the
    // options. The stations come by value, so the caller can go on using its own.
    CheckResult run_pair(const PairKind&, CaseStation a, CaseStation b, std::vector<std::string> args = {}) {
        const CaseWorld world({a, b});
        args.push_back(write(world.w));
        return findings(args);
    }
};

TEST_F(Pairs, JustInsideAndJustOutsideTheDefaultDistance) {
    for (const PairKind& kind : kPairKinds) {
        // Five per cent either side of the limit: for 50 NM the pair stands at 47.5 NM, about
        // 0.791 degrees of latitude, and is found, then at 52.5 NM and is not.
        for (const auto& [factor, found] : {std::pair{0.95, true}, std::pair{1.05, false}}) {
            SCOPED_TRACE(kind.check + " at " + std::to_string(factor) + " of the distance");
            CaseStation a = kind.a, b = kind.b;
            a.latitude = 45;
            b.latitude = 45 + degrees_for(kind.limit_nm * factor);
            const CheckResult r = run_pair(kind, a, b, {"--skip", "at-sea"});
            const auto pairs = of(r, kind.check);
            ASSERT_EQ(pairs.size(), found ? 1u : 0u) << r.out;
            if (found) {
                // The same two stations give the same bytes, so this second world tells at which
                // offsets the records lie in the file just checked.
                const CaseWorld world({a, b});
                // The finding belongs to the record that comes first in the file and names the
                // later one as the other.
                EXPECT_EQ(pairs[0].at("offset"), world.offsets[0] < world.offsets[1] ? world.offsets[0] : world.offsets[1]);
                EXPECT_EQ(pairs[0].at("other_offset"), world.offsets[0] < world.offsets[1] ? world.offsets[1] : world.offsets[0]);
                // One per cent of the limit is allowed for, less than the five per cent between
                // the station and the limit.
                EXPECT_NEAR(pairs[0].at("distance_nm").get<double>(), kind.limit_nm * factor, kind.limit_nm * 0.01);
            }
        }
    }
}

// Measures a pair first, then gives its own distance back as the limit. Equal must count as
// within; the next smaller double must not. No rounded constant could test the comparison this
// closely.
TEST_F(Pairs, TheDistanceItselfIsAFindingAndTheNextDoubleBelowIsNot) {
    for (const PairKind& kind : kPairKinds) {
        SCOPED_TRACE(kind.check);
        CaseStation a = kind.a, b = kind.b;
        // At 0.7 of the default the first run is sure to find the pair and report its distance;
        // for 50 NM that is 35 NM. The other station keeps CaseStation's own latitude, which
        // therefore has to be 45 or very near it.
        b.latitude = 45 + degrees_for(kind.limit_nm * 0.7);
        const auto first = of(run_pair(kind, a, b, {"--only", kind.check}), kind.check);
        ASSERT_EQ(first.size(), 1u);
        const double d = first[0].at("distance_nm").get<double>();
        EXPECT_EQ(of(run_pair(kind, a, b, {"--only", kind.check, kind.option, shortest(d)}), kind.check).size(), 1u);
        EXPECT_EQ(of(run_pair(kind, a, b, {"--only", kind.check, kind.option, shortest(std::nextafter(d, 0.0))}),
                     kind.check)
                      .size(),
                  0u);
    }
}

// Longitudes here differ by almost 360 or by 180 degrees while the stations are close together, so
// a distance or a search that works on plain differences of longitude would miss these pairs.
TEST_F(Pairs, AcrossTheAntimeridianAndOverThePoles) {
    struct Place {
        const char* what;
        double lat_a, lon_a, lat_b, lon_b;
    };
    for (const PairKind& kind : kPairKinds) {
        // Near enough for every distance; over 0.1 NM, so that the checks
        // of frequency are not told as same-site.
        const double step = kind.check == "same-site" ? 0.0005 : 0.01;
        // With a step of 0.01 the stations are 0.02 degrees apart, about 1.2 NM over a pole and a
        // little less across 180 at latitude 10. With 0.0005 they are about 0.06 NM apart, within
        // the 0.1 NM of same-site.
        const Place places[] = {
            {"across 180", 10, 180 - step, 10, -180 + step},
            {"over the north pole", 90 - step, 0, 90 - step, 180},
            {"over the south pole", -90 + step, 90, -90 + step, -90},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(kind.check + " " + p.what);
            CaseStation a = kind.a, b = kind.b;
            a.latitude = p.lat_a, a.longitude = p.lon_a, b.latitude = p.lat_b, b.longitude = p.lon_b;
            const auto pairs = of(run_pair(kind, a, b, {"--skip", "at-sea"}), kind.check);
            ASSERT_EQ(pairs.size(), 1u);
            EXPECT_LT(pairs[0].at("distance_nm").get<double>(), kind.check == "same-site" ? 0.1 : 2.0);
        }
    }
}

// The order of the arguments decides which file a finding is told at, not the names of the files,
// so both orders are run.
TEST_F(Pairs, AcrossTwoFilesThePairIsToldAtTheFileGivenFirst) {
    const PairKind& kind = kPairKinds[0];
    CaseStation b = kind.b;
    // About 18 NM, well within the 50 NM of the first row.
    b.latitude += 0.3;
    write(CaseWorld({kind.a}).w, "one.scx");
    write(CaseWorld({b}).w, "two.scx");
    for (const auto& [first, second] : {std::pair{"one.scx", "two.scx"}, std::pair{"two.scx", "one.scx"}}) {
        SCOPED_TRACE(first);
        const auto pairs = of(findings({"--skip", "at-sea", first, second}), kind.check);
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0].at("file"), first);
        EXPECT_EQ(pairs[0].at("other_file"), second);
        // The ident has to follow the file: VAA is in one.scx whichever comes first. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(pairs[0].at("ident"), std::string(first) == "one.scx" ? "VAA" : "VBB");
    }
}

TEST_F(Pairs, OneStationEnteredTwiceIsSameSiteAlone) {
    // One VOR twice: one channel, one ident, 0.05 NM apart.
    CaseStation a = vor("VAA", "ALDER", 86);
    // An exact copy, name included, so the second run below also shows that a shared name does not
    // exempt VORs from vor-same-frequency.
    CaseStation b = a;
    b.latitude += degrees_for(0.05);
    const CaseWorld world({a, b});
    const std::string path = write(world.w);
    CheckResult r = findings({"--skip", "at-sea", path});
    // Counts all findings, not those of one check, since the point is that the pair is told once
    // and not three times.
    ASSERT_EQ(r.findings.size(), 1u) << r.out;
    EXPECT_EQ(r.findings[0].at("check"), "same-site");
    EXPECT_EQ(r.findings[0].at("severity"), "error");
    // Without same-site, the pair is what the other checks find.
    r = findings({"--skip", "at-sea,same-site", path});
    ASSERT_EQ(r.findings.size(), 2u) << r.out;
    EXPECT_EQ(r.findings[0].at("check"), "vor-duplicate-ident");
    EXPECT_EQ(r.findings[1].at("check"), "vor-same-frequency");
    // Two NDBs of one airport with one name are no ndb-same-frequency
    // finding, whatever the case and the blanks round the name.
    struct Names {
        const char* a;
        const char* b;
        bool found;
    };
    // ALDERS shows that one name beginning with the other is not enough; the whole name has to
    // match.
    for (const Names& n : {Names{"ALDER", "ALDER", false}, Names{"ALDER", " alder  ", false},
                           Names{"FRITZLAR", "Fritzlar", false}, Names{"ZUG", "zug", false},
                           Names{"ALDER", "ALDERS", true}, Names{"ALDER", "BRENT", true}}) {
        SCOPED_TRACE(std::string(n.a) + "/" + n.b);
        CaseStation x = ndb("NAA", n.a, 0x0344);
        CaseStation y = ndb("NBB", n.b, 0x0344);
        // 5 NM is inside the 15 NM of ndb-same-frequency and far outside the 0.1 NM of same-site,
        // so only the names decide the result.
        y.latitude += degrees_for(5);
        const auto pairs = of(findings({"--skip", "at-sea", write(CaseWorld({x, y}).w)}), "ndb-same-frequency");
        EXPECT_EQ(pairs.size(), n.found ? 1u : 0u);
    }
}

TEST_F(Pairs, PairsInNeighbouringCellsOfTheGridsEdgeRows) {
    // Two VORs of one ident 125 NM apart whose points on the sphere fall in
    // the grid's first row (y = 0) and the row after it.
    struct Place {
        const char* what;
        double lat_a, lon_a, lat_b, lon_b;
    };
    // All three pairs are well inside the 600 NM default, and their channels differ, so a missing
    // finding means that the search did not look into the neighbouring cell.
    const Place places[] = {
        {"rows 0 and 1 near 90 W", 35, -88, 33.5, -86},
        {"the same, mirrored east", 35, 88, 33.5, 86},
        {"the last rows, near the north pole", 88.5, -88, 87, -86},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        CaseStation a = vor("VTT", "ALDER", 86), b = vor("VTT", "BRENT", 90);
        a.latitude = p.lat_a, a.longitude = p.lon_a, b.latitude = p.lat_b, b.longitude = p.lon_b;
        const auto pairs = of(findings({"--skip", "at-sea", write(CaseWorld({a, b}).w)}), "vor-duplicate-ident");
        ASSERT_EQ(pairs.size(), 1u);
    }
}

// All three share one ident, and the first two also one place, so they would pair if the bad ones
// were not left out. One bad-frequency and one off-globe finding show that both bad records were
// still read and checked.
TEST_F(Pairs, StationsOffTheGlobeOrWithoutAFrequencyPairWithNone) {
    CaseStation a = ndb("NAA", "ALDER", 0x0344);
    CaseStation b = ndb("NAA", "BRENT", 0x0344);
    b.khz_bcd = 0x034A;  // a digit above 9
    CaseStation c = ndb("NAA", "CALDER", 0x0344);
    c.latitude = 95;  // the latitude factor lets a file hold it
    c.longitude = a.longitude;
    const CheckResult r = findings({"--skip", "at-sea", write(CaseWorld({a, b, c}).w)});
    EXPECT_EQ(of(r, "ndb-duplicate-ident").size(), 0u) << r.out;
    EXPECT_EQ(of(r, "ndb-same-frequency").size(), 0u);
    EXPECT_EQ(of(r, "bad-frequency").size(), 1u);
    EXPECT_EQ(of(r, "off-globe").size(), 1u);
}

// The checks of one record, either side of each limit.
struct AloneCase {
    const char* what;
    CaseStation station;
    const char* check;
    bool found;
};

// Changes its own copy, so the base stations v and n stay as they are for the rows that follow.
CaseStation with(CaseStation s, auto change) {
    change(s);
    return s;
}

TEST_F(WorldcheckTest, ChecksOfOneStationAtTheirEdges) {
    const CaseStation v = vor("VAA", "ALDER", 86);
    const CaseStation n = ndb("NAA", "ALDER", 0x0344);
    // Channels count up from 108.00 MHz in steps of 0.05, so channel 3 is 108.15 and 82 is 112.10.
    // Below 112 MHz an odd tenth is an ILS channel: 108.10 and 108.15 are found, 108.00 is not,
    // nor is 112.10. The name with 0x01 is written as two literals because D and E are hex digits
    // and would otherwise be read as part of the escape.
    const AloneCase cases[] = {
        {"latitude 89.999", with(v, [](auto& s) { s.latitude = 89.999; }), "off-globe", false},
        {"latitude 90.01", with(v, [](auto& s) { s.latitude = 90.01; }), "off-globe", true},
        {"latitude -100", with(n, [](auto& s) { s.latitude = -100; }), "off-globe", true},
        {"108.00 MHz", with(v, [](auto& s) { s.channel = 0; }), "vor-ils-channel", false},
        {"108.10 MHz", with(v, [](auto& s) { s.channel = 2; }), "vor-ils-channel", true},
        {"108.15 MHz", with(v, [](auto& s) { s.channel = 3; }), "vor-ils-channel", true},
        {"111.95 MHz", with(v, [](auto& s) { s.channel = 79; }), "vor-ils-channel", true},
        {"112.10 MHz", with(v, [](auto& s) { s.channel = 82; }), "vor-ils-channel", false},
        {"189.9 kHz", with(n, [](auto& s) { s.khz_bcd = 0x0189, s.tenths = 9; }), "ndb-band", true},
        {"190 kHz", with(n, [](auto& s) { s.khz_bcd = 0x0190; }), "ndb-band", false},
        {"1750 kHz", with(n, [](auto& s) { s.khz_bcd = 0x1750; }), "ndb-band", false},
        {"1750.1 kHz", with(n, [](auto& s) { s.khz_bcd = 0x1750, s.tenths = 1; }), "ndb-band", true},
        {"NDB digit above 9", with(n, [](auto& s) { s.khz_bcd = 0x03A4; }), "bad-frequency", true},
        {"NDB tenths above 9", with(n, [](auto& s) { s.tenths = 0x0B; }), "bad-frequency", true},
        {"VOR 9998 m", with(v, [](auto& s) { s.elevation_m = 9998; }), "unlisted-elevation", false},
        {"VOR 9999 m", with(v, [](auto& s) { s.elevation_m = 9999; }), "unlisted-elevation", true},
        {"NDB 7999 m", with(n, [](auto& s) { s.elevation_m = 7999; }), "unlisted-elevation", false},
        {"NDB 8000 m", with(n, [](auto& s) { s.elevation_m = 8000; }), "unlisted-elevation", true},
        {"empty ident", with(v, [](auto& s) { s.ident = ""; }), "blank-text", true},
        {"blank name", with(n, [](auto& s) { s.name = "   "; }), "blank-text", true},
        {"one-letter ident", with(v, [](auto& s) { s.ident = "V"; }), "blank-text", false},
        {"0x01 in a name", with(v, [](auto& s) { s.name = "AL\x01" "DER"; }), "control-bytes", true},
        {"0x7F in an ident", with(n, [](auto& s) { s.ident = "N\x7F"; }), "control-bytes", true},
        {"0x80 in a name", with(n, [](auto& s) { s.name = "\x80LDER"; }), "control-bytes", false},
        {"mid-Atlantic", with(n, [](auto& s) { s.latitude = 30, s.longitude = -40; }), "at-sea", true},
        {"central Europe", with(n, [](auto& s) { s.latitude = 48.85, s.longitude = 2.35; }), "at-sea", false},
        {"inner Antarctica", with(n, [](auto& s) { s.latitude = -85, s.longitude = 179.99; }), "at-sea", false},
        {"Arctic Ocean", with(n, [](auto& s) { s.latitude = 89.9, s.longitude = 10; }), "at-sea", true},
        // 4.4 NM from Fiji's land that lies east of 180 degrees.
        {"off Fiji by 180 degrees", with(n, [](auto& s) { s.latitude = -16.40, s.longitude = 179.99; }), "at-sea", false},
        {"Galapagos, 9 NM south-east of San Cristobal", with(n, [](auto& s) { s.latitude = -0.95, s.longitude = -89.25; }), "at-sea", true},
        {"Sahara", with(n, [](auto& s) { s.latitude = 23, s.longitude = 10; }), "at-sea", false},
        // Natural Earth's land has the Caspian as water.
        {"Caspian Sea", with(n, [](auto& s) { s.latitude = 42, s.longitude = 50.5; }), "at-sea", true},
    };
    for (const AloneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults are used with nothing skipped, as some rows are about at-sea itself.
        const CheckResult r = findings({write(CaseWorld({c.station}).w)});
        EXPECT_EQ(of(r, c.check).size(), c.found ? 1u : 0u) << r.out;
    }
}

TEST_F(WorldcheckTest, ChecksOfTextRecordsAtTheirEdges) {
    struct TextCase {
        const char* what;
        // Two decimal digits in each byte, with the hundred of the MHz left out: 0x36 and 0x97 are
        // 136.97 MHz.
        std::uint8_t units, hundredths;
        std::string text;
        const char* check;
        bool found;
    };
    const TextCase cases[] = {
        {"107.99 MHz", 0x07, 0x99, "INFO", "atis-band", true},
        {"108.00 MHz", 0x08, 0x00, "INFO", "atis-band", false},
        {"117.95 MHz", 0x17, 0x95, "INFO", "atis-band", false},
        {"136.97 MHz", 0x36, 0x97, "INFO", "atis-band", false},
        {"136.98 MHz", 0x36, 0x98, "INFO", "atis-band", true},
        {"digit above 9", 0x2A, 0x00, "INFO", "bad-frequency", true},
        {"empty ATIS", 0x27, 0x50, "", "blank-text", true},
        {"tab in ATIS", 0x27, 0x50, "A\tB", "control-bytes", true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::WorldBuilder w;
        w.placement_section();
        w.placement("Tower");
        // A blank text that has to be reported in every case, whatever the ATIS record after it
        // holds.
        w.placement("  ");
        w.atis_section();
        // Taken just before the record is written, so it is the offset at which the finding must
        // be told.
        const std::uint64_t offset = w.position();
        w.atis(c.units, c.hundredths, c.text);
        w.filler(2);
        const CheckResult r = findings({write(w)});
        // The blank placement is a blank-text finding too, so the case of the empty ATIS has two
        // of them; only those of the ATIS record are counted.
        std::vector<json> found;
        for (const json& f : of(r, c.check)) {
            if (f.at("kind") == "atis") found.push_back(f);
        }
        // Stops the case on a wrong count, before found[0] is read from what could be an empty
        // vector.
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << r.out;
        if (c.found) {
            EXPECT_EQ(found[0].at("offset"), offset);
            EXPECT_EQ(found[0].at("kind"), "atis");
            // An ATIS record has no ident, and the output says so with null and not with an empty
            // string.
            EXPECT_TRUE(found[0].at("ident").is_null());
        }
        // The blank placement text, every time.
        const auto blank = of(r, "blank-text");
        ASSERT_FALSE(blank.empty());
        // The placement was written before the ATIS, so it comes first even where both are blank.
        EXPECT_EQ(blank[0].at("kind"), "placement");
    }
}

}  // namespace
}  // namespace check_test
