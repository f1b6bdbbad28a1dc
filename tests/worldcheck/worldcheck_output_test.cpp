// worldcheck's statuses, its formats read back strictly (nlohmann's parser,
// the strict CSV reader, GDAL for the GeoJSON), hostile texts in each, ids
// that survive records inserted before, standard input and a FIFO, and the
// manual's table of checks against the program's own.
#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "worldcheck/worldcheck_test_support.hpp"
#include "support/csv_reader.hpp"
#include "support/spawn.hpp"

namespace check_test {
namespace {

CaseStation station(std::string ident, std::string name, double latitude, std::uint16_t channel = 86) {
    CaseStation s;
    s.ident = std::move(ident);
    s.name = std::move(name);
    s.latitude = latitude;
    s.channel = channel;
    return s;
}

// An error (two VORs on one channel 30 NM apart) and a warning (the second
// pair's ident) in one world.
std::vector<CaseStation> error_and_warning() {
    return {station("VAA", "ALDER", 45), station("VBB", "BRENT", 45.5), station("VCC", "CALDER", 50, 90),
            station("VCC", "DUNMOOR", 51, 92)};
}

TEST_F(WorldcheckTest, StatusesTheFirstThatApplies) {
    const std::string both = write(CaseWorld(error_and_warning()).w, "both.scx");
    std::vector<CaseStation> warning_only = error_and_warning();
    warning_only[1].channel = 88;
    const std::string warns = write(CaseWorld(warning_only).w, "warns.scx");
    fixture::WorldBuilder cut = CaseWorld(error_and_warning()).w;
    cut.truncate(cut.bytes().size() - 10);
    const std::string damaged = write(cut, "cut.scx");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // a part of standard error, quoted
    };
    const Case cases[] = {
        {{"--skip", "at-sea", both}, 4, ""},
        {{"--skip", "at-sea", warns}, 0, ""},
        {{"--skip", "at-sea", "--fail-on", "warning", warns}, 4, ""},
        {{"--skip", "at-sea", "--fail-on", "none", both}, 0, ""},
        {{"--fail-on", "info", "--only", "vor-duplicate-ident", warns}, 4, ""},
        {{"--fail-on", "info", "--only", "ndb-band", warns}, 0, ""},
        // --skip leaves out of what --only chose, whichever comes first.
        {{"--fail-on", "info", "--only", "vor-duplicate-ident,ndb-band", "--skip", "vor-duplicate-ident", warns}, 0, ""},
        {{"--fail-on", "info", "--skip", "vor-duplicate-ident", "--only", "vor-duplicate-ident,ndb-band", warns}, 0, ""},
        {{"--skip", "at-sea", damaged}, 3, "cut short"},
        {{"--skip", "at-sea", "missing.scx", both}, 1, "missing.scx: cannot open"},
        {{"--skip", "at-sea", "missing.scx", damaged}, 1, "cut short"},
        {{"--only", "vor-same-frequency,nope", both}, 2, "'nope'"},
        {{"--skip", "", both}, 2, "''"},
        {{"--vor-ident-range", "abc", both}, 2, "'abc'"},
        {{"--ndb-ident-range", "-1", both}, 2, "'-1'"},
        {{"--same-site-range", "nan", both}, 2, "'nan'"},
        {{"--sea-range", "5nm", both}, 2, "'5nm'"},
        {{"--fail-on", "never", both}, 2, "never"},
        {{"--format", "xml", both}, 2, "xml"},
        {{"--bogus", both}, 2, "'--bogus'"},
        {{}, 2, "worldcheck: no PATH given"},
        {{"-", "-"}, 2, "only once"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const support::RunResult r = worldcheck(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
    }
    // Damage ends its section: the records before it are still checked.
    const CheckResult r = findings({"--skip", "at-sea", damaged});
    EXPECT_EQ(of(r, "vor-same-frequency").size(), 1u) << r.out;
}

TEST_F(WorldcheckTest, TextLinesAndTheSummary) {
    write(CaseWorld(error_and_warning()).w, "W.SCX");
    const CaseWorld world(error_and_warning());
    const support::RunResult r = worldcheck({"--skip", "at-sea", "W.SCX"});
    EXPECT_EQ(r.status, 4);
    const std::string o0 = std::to_string(world.offsets[0]), o1 = std::to_string(world.offsets[1]);
    const std::string o2 = std::to_string(world.offsets[2]), o3 = std::to_string(world.offsets[3]);
    EXPECT_EQ(r.out, "W.SCX:" + o0 + ": error: vor-same-frequency: VOR VAA ALDER 112.30 MHz and VOR VBB BRENT "
                     "112.30 MHz (W.SCX offset " + o1 + ") are 30.0 NM apart\n"
                     "W.SCX:" + o2 + ": warning: vor-duplicate-ident: VOR VCC CALDER 112.50 MHz and VOR VCC "
                     "DUNMOOR 112.60 MHz (W.SCX offset " + o3 + ") are 60.0 NM apart\n"
                     "1 error, 1 warning, 0 info\n");
}

// A line too long for the room the output lends (a path of 3,200 bytes,
// named twice on the line of a pair) is the line of a short path.
TEST_F(WorldcheckTest, LinesOfALongPathAreWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "paths of this length are beyond the Windows API";
#else
    std::string folder;
    for (int i = 0; i < 16; ++i) folder += (i > 0 ? "/" : "") + std::string(199, static_cast<char>('a' + i));
    std::filesystem::create_directories(std::filesystem::path(dir_) / folder);
    const std::string path = folder + "/W.SCX";
    write(CaseWorld(error_and_warning()).w, path);
    write(CaseWorld(error_and_warning()).w, "W.SCX");
    const support::RunResult long_path = worldcheck({"--skip", "at-sea", path});
    const support::RunResult short_path = worldcheck({"--skip", "at-sea", "W.SCX"});
    EXPECT_EQ(long_path.status, 4) << long_path.err;
    ASSERT_GT(long_path.out.find('\n'), 2 * path.size());
    std::string expected = short_path.out;
    for (std::size_t at = 0; (at = expected.find("W.SCX", at)) != std::string::npos; at += path.size()) {
        expected.replace(at, 5, path);
    }
    EXPECT_EQ(long_path.out, expected);
#endif
}

// Names that a format must quote or escape, and one of code page 437.
std::vector<CaseStation> hostile() {
    return {station("V\"A", "A,B\"C\r\nD", 45), station("V\\B", "\x01\x7F\x82T\tE", 45.1),
            station("V<C", "</script>", -60, 10)};
}

TEST_F(WorldcheckTest, EveryFormatParsesAndAgrees) {
    // A name the CSV must quote; Windows allows no '"' in a file's name.
#ifdef _WIN32
    const std::string path = write(CaseWorld(hostile()).w, "odd, 'name'.scx");
#else
    const std::string path = write(CaseWorld(hostile()).w, "odd, \"name\".scx");
#endif
    const CheckResult jsonl = findings({path});
    ASSERT_GE(jsonl.findings.size(), 4u) << jsonl.out;
    // The idents as the file holds them, decoded.
    std::vector<std::string> idents;
    for (const json& f : jsonl.findings) {
        idents.push_back(f.at("ident"));
        EXPECT_EQ(f.at("file"), path);
    }
    EXPECT_NE(std::find(idents.begin(), idents.end(), "V\"A"), idents.end());
    EXPECT_NE(std::find(idents.begin(), idents.end(), "V\\B"), idents.end());

    support::RunResult csv = worldcheck({"--format", "csv", path});
    const auto rows = support::read_csv(csv.out);
    ASSERT_EQ(rows.size(), jsonl.findings.size() + 1);
    EXPECT_EQ(rows[0], (support::CsvRow{"file", "offset", "kind", "ident", "check", "severity", "message",
                                        "other_file", "other_offset", "distance_nm", "id"}));
    for (std::size_t i = 0; i < jsonl.findings.size(); ++i) {
        const json& f = jsonl.findings[i];
        ASSERT_EQ(rows[i + 1].size(), rows[0].size());
        for (std::size_t k = 0; k < rows[0].size(); ++k) {
            const json& value = f.at(rows[0][k]);
            const std::string expected = value.is_null() ? "" : value.is_string() ? value.get<std::string>() : value.dump();
            EXPECT_EQ(rows[i + 1][k], expected) << rows[0][k];
        }
    }
    const support::RunResult geo = worldcheck({"--format", "geojson", path});
    const json collection = json::parse(geo.out);
    ASSERT_EQ(collection.at("features").size(), jsonl.findings.size());
    for (std::size_t i = 0; i < jsonl.findings.size(); ++i) {
        const json& feature = collection["features"][i];
        EXPECT_EQ(feature.at("properties"), jsonl.findings[i]);
        const json& point = feature.at("geometry").at("coordinates");
        EXPECT_NEAR(point[1].get<double>(), std::abs(point[1].get<double>()) > 50 ? -60 : 45.05, 0.06);
    }
    // No control byte reaches a message: each is escaped.
    const support::RunResult text = worldcheck({path});
    for (const char c : text.out) {
        const auto b = static_cast<unsigned char>(c);
        if (c != '\n') {
            EXPECT_TRUE(b >= 0x20 && b != 0x7F) << static_cast<int>(b);
        }
    }
    EXPECT_NE(text.out.find("\\x01\\x7f\xC3\xA9T\\x09E"), std::string::npos) << text.out;
}

TEST_F(WorldcheckTest, GdalReadsTheGeojsonBesideTheExport) {
    if (std::string(OGR2OGR_EXE).empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    std::vector<CaseStation> stations = hostile();
    stations.push_back(station("VOG", "OFF", 95));
    const std::string path = write(CaseWorld(stations).w);
    const support::RunResult geo = worldcheck({"--format", "geojson", path});
    {
        std::ofstream f(dir_ + "/findings.geojson", std::ios::binary);
        f << geo.out;
    }
    support::SpawnRequest request;
    request.argv = {OGR2OGR_EXE, "-f", "CSV", "findings.csv", "findings.geojson", "-lco", "GEOMETRY=AS_XY", "-lco", "LINEFORMAT=CRLF"};
    request.cwd = dir_;
    request.stdout_path = dir_ + "/ogr.out";
    request.stderr_path = dir_ + "/ogr.err";
    ASSERT_EQ(support::spawn_and_wait(request), 0) << support::read_file(request.stderr_path);
    const auto rows = support::read_csv(support::read_file(dir_ + "/findings.csv") );
    const json collection = json::parse(geo.out);
    ASSERT_EQ(rows.size(), collection.at("features").size() + 1);
    EXPECT_EQ(rows[0][0], "X");
    for (std::size_t i = 0; i < collection["features"].size(); ++i) {
        const json& feature = collection["features"][i];
        // X and Y, then the properties in order.
        EXPECT_EQ(rows[i + 1][4], feature["properties"]["kind"]) << i;
        EXPECT_EQ(rows[i + 1][12], feature["properties"]["id"]);
        if (feature["geometry"].is_null()) {
            EXPECT_EQ(rows[i + 1][0], "");
            EXPECT_EQ(feature["properties"]["check"], "off-globe");
        } else {
            EXPECT_NEAR(std::stod(rows[i + 1][0]), feature["geometry"]["coordinates"][0].get<double>(), 1e-9);
        }
    }
}

TEST_F(WorldcheckTest, IdsSurviveRecordsInsertedBeforeAndAFileRenamed) {
    const std::vector<CaseStation> base = error_and_warning();
    std::vector<CaseStation> more = {station("VZZ", "ZED", -10, 40), station("VYY", "WYE", 10, 60)};
    more.insert(more.end(), base.begin(), base.end());
    const CheckResult a = findings({"--skip", "at-sea", write(CaseWorld(base).w, "a.scx")});
    const CheckResult b = findings({"--skip", "at-sea", write(CaseWorld(more).w, "b.scx")});
    ASSERT_EQ(a.findings.size(), 2u);
    std::vector<std::string> ids_a, ids_b;
    for (const json& f : a.findings) ids_a.push_back(f.at("id"));
    for (const json& f : b.findings) {
        ids_b.push_back(f.at("id"));
        EXPECT_EQ(f.at("id").get<std::string>().size(), 16u);
    }
    EXPECT_NE(ids_a[0], ids_a[1]);
    EXPECT_NE(a.findings[0].at("offset"), b.findings[0].at("offset"));
    EXPECT_EQ(ids_a, ids_b);
    // A station moved by more than 1e-4 degree is another finding.
    std::vector<CaseStation> moved = base;
    moved[1].latitude += 0.001;
    const CheckResult c = findings({"--skip", "at-sea", write(CaseWorld(moved).w, "c.scx")});
    ASSERT_EQ(c.findings.size(), 2u);
    EXPECT_NE(c.findings[0].at("id"), ids_a[0]);
    EXPECT_EQ(c.findings[1].at("id"), ids_a[1]);
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

TEST_F(WorldcheckTest, StandardInputAndAFifoGiveWhatTheFileGives) {
    const CaseWorld world(error_and_warning());
    write(world.w, "w.scx");
    const support::RunResult file = worldcheck({"--format", "csv", "w.scx"});
    support::RunOptions in;
    in.stdin_path = dir_ + "/w.scx";
    const support::RunResult dash = worldcheck({"--format", "csv", "-"}, in);
    EXPECT_EQ(dash.status, file.status);
    std::string expected = replace_all(file.out, "w.scx", "-");
    EXPECT_EQ(dash.out, expected);
#ifndef _WIN32
    const std::string fifo = dir_ + "/fifo.scx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The shell feeds the FIFO: a thread of this test blocked in the FIFO's
    // open would stall the spawn under qemu-user.
    support::SpawnRequest request;
    request.argv = {"sh", "-c", "cat w.scx > fifo.scx & \"$@\"", "sh"};
    for (const std::string& word : support::program_command(WORLDCHECK_EXE)) request.argv.push_back(word);
    for (const char* word : {"--format", "csv", "fifo.scx"}) request.argv.push_back(word);
    request.cwd = dir_;
    request.stdout_path = dir_ + "/fifo.out";
    request.stderr_path = dir_ + "/fifo.err";
    support::RunResult through;
    through.status = support::spawn_and_wait(request);
    through.out = support::read_file(request.stdout_path);
    EXPECT_EQ(through.status, file.status);
    expected = replace_all(file.out, "w.scx", "fifo.scx");
    EXPECT_EQ(through.out, expected);
#endif
    // Not a world at all: a message and a status, nothing else.
    std::ofstream(dir_ + "/text.scx", std::ios::binary) << "Hello, this is no world file.\n";
    // Its bytes read as a header put the VOR section's channel table past
    // the end: damage (3), told on standard error, and the summary of none.
    const support::RunResult text = worldcheck({"text.scx"});
    EXPECT_EQ(text.status, 3);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "worldcheck: text.scx: not a world file (no section starts within its 30 bytes)\n");
}

// --known in each of its forms, made from worldcheck's own output: the
// findings it lists are left out of every format and counted in the
// summary, the rest written as without it; they no longer fail the run.
TEST_F(WorldcheckTest, KnownFindingsAreLeftOutAndCounted) {
    std::vector<CaseStation> stations = error_and_warning();
    CaseStation sea;
    sea.vor = false, sea.ident = "NSE", sea.name = "SEA", sea.latitude = 30, sea.longitude = -40;
    stations.push_back(sea);
    const std::string world = write(CaseWorld(stations).w, "w.scx");
    const CheckResult all = findings({"--fail-on", "none", world});
    ASSERT_GE(all.findings.size(), 3u) << all.out;
    // The error (same-site or same-frequency) and the at-sea NDB are known.
    std::vector<json> known;
    std::vector<json> left;
    for (const json& f : all.findings) {
        (f.at("severity") == "error" || f.at("check") == "at-sea" ? known : left).push_back(f);
    }
    ASSERT_FALSE(known.empty());
    ASSERT_FALSE(left.empty());
    const auto save = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
        return name;
    };
    std::string ids = "# judged on the first run\r\n\r\n";
    for (const json& f : known) ids += "  " + f.at("id").get<std::string>() + "\r\n";
    // worldcheck's own CSV and JSON Lines, cut to the known rows.
    const support::RunResult csv = worldcheck({"--format", "csv", "--fail-on", "none", world});
    std::string csv_known = csv.out.substr(0, csv.out.find("\r\n") + 2);
    for (std::size_t at = csv_known.size(); at < csv.out.size();) {
        const std::size_t end = csv.out.find("\r\n", at) + 2;
        const std::string row = csv.out.substr(at, end - at);
        for (const json& f : known) {
            if (row.find(f.at("id").get<std::string>()) != std::string::npos) csv_known += row;
        }
        at = end;
    }
    std::string jsonl_known;
    for (const json& f : known) jsonl_known += f.dump() + "\n";
    std::string upper = ids;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"ids one a line", save("known.txt", ids)},
        {"ids in capitals", save("upper.txt", "\xEF\xBB\xBF" + upper.substr(upper.find('\n') + 1))},
        {"worldcheck's CSV", save("known.csv", csv_known)},
        {"worldcheck's JSON Lines", save("known.jsonl", jsonl_known)},
    };
    for (const auto& [what, file] : forms) {
        SCOPED_TRACE(what);
        const CheckResult r = findings({"--known", file, world});
        EXPECT_EQ(r.status, 0) << r.err;  // the error is known: no status 4
        EXPECT_EQ(r.findings, left);
        const support::RunResult text = worldcheck({"--known", file, world});
        const std::string summary = text.out.substr(text.out.rfind('\n', text.out.size() - 2) + 1);
        EXPECT_TRUE(summary.ends_with(", " + std::to_string(known.size()) + " known\n")) << summary;
        EXPECT_TRUE(summary.starts_with("0 errors, ")) << summary;
    }
    // Without --known the summary has no count of known findings.
    EXPECT_TRUE(worldcheck({world}).out.ends_with(" info\n"));
    // An empty list knows nothing; a list that is no list stops the run.
    const CheckResult none = findings({"--fail-on", "none", "--known", save("empty.txt", "\n"), world});
    EXPECT_EQ(none.findings, all.findings);
    struct Bad {
        std::string bytes;
        std::string told;
    };
    const Bad bad[] = {
        {ids + "d5432c6cb03be5f\n", "known.bad:" + std::to_string(3 + known.size()) + ": not a finding id"},
        {"file,id\nw.scx,nothex0123456789\n", "known.bad:2: not a finding id"},
        {"{\"file\":\"w.scx\",\"message\":\"its \\\"id\\\":\\\"0123456789abcdef\\\"\"}\n", "known.bad:1: a line of JSON Lines without an \"id\""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.bytes);
        const support::RunResult r = worldcheck({"--known", save("known.bad", b.bytes), world});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(b.told), std::string::npos) << r.err;
    }
    const support::RunResult missing = worldcheck({"--known", "missing.txt", world});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--known missing.txt: cannot open"), std::string::npos) << missing.err;
}

TEST(WorldcheckManual, ItsTableOfChecksIsTheProgramsOwn) {
    support::RunOptions binary;
    binary.binary_stdout = true;
    const support::RunResult r = support::run_program(WORLDCHECK_EXE, {"--list-checks"}, binary);
    ASSERT_EQ(r.status, 0);
    std::ifstream manual(MANUAL);
    std::stringstream text;
    text << manual.rdbuf();
    // The lines between the manual's markers, as roff prints them: a
    // backslash before each hyphen.
    const std::string page = text.str();
    const std::string begin = ".\\\" checks table begins\n.nf\n.ft CR\n";
    const std::string end = ".ft R\n.fi\n.\\\" checks table ends\n";
    const std::size_t from = page.find(begin);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = page.find(end, from);
    ASSERT_NE(to, std::string::npos);
    std::string table = page.substr(from + begin.size(), to - from - begin.size());
    // The manual writes a minus as \-; the program prints it plain.
    std::string plain;
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (table[at] == '\\' && at + 1 < table.size() && table[at + 1] == '-') continue;
        plain += table[at];
    }
    table = plain;
    EXPECT_EQ(table, r.out);
}

}  // namespace
}  // namespace check_test
