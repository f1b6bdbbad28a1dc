// Writes the fuzzers' seed corpus: one world file for each record kind and
// section shape, all made by the fixture builder. With a second directory,
// also the exporter's seeds: each world once for each format, behind the
// byte that picks the format. With a third, the patcher's: edits files in
// CSV and JSON Lines for the records of the sample worlds, behind the byte
// that picks the world. With a fourth, worldcheck's: each world behind the
// byte that picks the format, two files and at-sea; with a fifth,
// worlddiff's: pairs of worlds (a world and itself, a world and a copy with
// a byte changed, two worlds of other kinds) behind the byte of the format
// and the two of OLD's length.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"

namespace {

using fixture::Station;
using fixture::WorldBuilder;
using Bytes = std::vector<std::uint8_t>;

const Station kStation{"SEED", "SEED STATION", 0x123456, -0x123456, 120};

// The folders to fill: the listers' seeds always, each program's own where
// it is given (an empty path: none).
struct SeedFolders {
    std::filesystem::path worlds, exports, patches, checks, diffs;
};

void write_file(const std::filesystem::path& path, const std::string& head, const Bytes& bytes,
                const Bytes& more = {}) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return;
    // An empty vector's data() may be null, which fwrite may not take.
    for (const std::string_view part : {std::string_view(head),
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                       std::string_view(reinterpret_cast<const char*>(more.data()), more.size())}) {
        if (!part.empty()) std::fwrite(part.data(), 1, part.size(), f);
    }
    std::fclose(f);
}

std::string numbered(const std::string& name, unsigned number) {
    std::string out = name;
    out += '-';
    out += std::to_string(number);
    return out;
}

// The worlds every harness starts from: the samples, the edges of the
// header, and one world of each section with its odd records.
std::vector<std::pair<std::string, WorldBuilder>> seed_worlds() {
    std::vector<std::pair<std::string, WorldBuilder>> worlds;
    worlds.emplace_back("navaids", fixture::sample_navaid_world());
    worlds.emplace_back("atis", fixture::sample_atis_world());
    worlds.emplace_back("header_only", WorldBuilder());
    worlds.emplace_back("short_header", WorldBuilder().header_u32(fixture::at::vor_section_offset, 128).truncate(24));

    WorldBuilder vor;
    vor.vor_section(0, 3).run_starts_here(0).vor(kStation).filler().course(kStation, 0x8000, 0x0100).brk();
    vor.run_starts_here(2).vor(kStation).brk().brk().vor(kStation).u8(7);
    worlds.emplace_back("vor_runs", vor);

    WorldBuilder high;
    high.vor_section(198, 202).run_starts_here(198).vor(kStation).brk().run_starts_here(201).course(kStation, 1, 2);
    worlds.emplace_back("vor_past_band", high);

    WorldBuilder ndb;
    ndb.ndb_section().ndb(kStation, 0x0344, 0x05).brk().filler().ndb(kStation, 0x1750, 0xF9).ndb_section_ends_here();
    ndb.u8(5);
    worlds.emplace_back("ndb", ndb);

    WorldBuilder placement;
    placement.placement_section().skip_record(12).placement("seed text").filler().placement_raw(5, "");
    placement.placement_raw(27 + 300, std::string(300, 'L')).brk().filler(2);
    worlds.emplace_back("placement", placement);

    WorldBuilder atis;
    atis.atis_section().atis(0x27, 0x50, "seed \xB0 broadcast").brk().atis_raw(0x18, 0x00, 3, "").filler(2);
    worlds.emplace_back("atis_records", atis);
    return worlds;
}

// One world's seeds: the world itself for the listers, and for worldcheck
// and worldexport the world behind the byte that picks the run.
void write_world_seeds(const SeedFolders& to, const std::string& name, const WorldBuilder& w) {
    w.write_to((to.worlds / name).string());
    // worldcheck's byte: the format (0 to 3), bit 2 two files, bit 3 at-sea.
    if (!to.checks.empty()) {
        for (const std::uint8_t choice : {0, 1, 2, 3, 5, 14}) {
            write_file(to.checks / numbered(name, choice), std::string(1, char(choice)), w.bytes());
        }
    }
    // 0, 1, 2 and 3 pick CSV, JSON Lines, GeoJSON and the SVG map;
    // with bit 2 set the file is also exported twice in one run.
    if (!to.exports.empty()) {
        for (const std::uint8_t choice : {0, 1, 2, 3, 6, 7}) {
            write_file(to.exports / numbered(name, choice), std::string(1, char(choice)), w.bytes());
        }
    }
}

// worlddiff's seeds: the format's byte, OLD's length in two bytes
// (little-endian), OLD, then NEW: each world against itself, against
// itself with one byte changed, and against the next world.
void write_diff_seeds(const std::filesystem::path& dir, const std::vector<std::pair<std::string, Bytes>>& worlds) {
    const auto pair_head = [](std::uint8_t format, std::size_t old_size) {
        return std::string{char(format), char(old_size & 0xFF), char((old_size >> 8) & 0xFF)};
    };
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const auto& [name, bytes] = worlds[i];
        Bytes changed = bytes;
        if (changed.size() > 140) changed[changed.size() / 2] ^= 0x21;
        const Bytes& other = worlds[(i + 1) % worlds.size()].second;
        for (const std::uint8_t format : {0, 1, 2, 3}) {
            const std::string head = pair_head(format, bytes.size());
            write_file(dir / numbered(name + "-same", format), head, bytes, bytes);
            write_file(dir / numbered(name + "-changed", format), head, bytes, changed);
            write_file(dir / numbered(name + "-other", format), head, bytes, other);
        }
    }
}

// worldpatch's seeds: the byte that picks the sample, then an edits file.
// The records of the samples: VOR 353 and the course record at 539, the
// NDB at 3325 (navaids, byte 0); the placement text at 172 and the ATIS
// broadcast at 2954 (byte 1).
void write_patch_seeds(const std::filesystem::path& dir) {
    const std::pair<const char*, std::string> edits[] = {
        {"csv-navaids", std::string(1, '\0') +
                            "file,kind,offset,ident,name,latitude_deg,longitude_deg,elevation_m,elevation_ft,"
                            "frequency_khz,course_deg,text\r\n"
                            "WORLD3.SCX,vor,353,VAA,ALDERMOOR,-15.390856164962768,-44.92159366607666,2212,7257,"
                            "108000,,\r\n"
                            "WORLD3.SCX,vor,539,VEA,ELMBURY,50.44,19.58,1820,5971,108200,90.5,\r\n"
                            "WORLD3.SCX,ndb,3325,NAA,\"ALDER, \"\"MOOR\"\"\",44.5,-17.9,542,,1367.7,,\r\n"},
        {"csv-atis", std::string(1, '\1') + "offset,kind,text,frequency_khz\n172,placement,\"Welcome\nhome\",\n"
                                             "2954,atis,LARCH HILL Information Delta,118050\n"},
        {"jsonl-navaids",
         std::string(1, '\0') +
             "{\"file\":\"WORLD3.SCX\",\"kind\":\"vor\",\"offset\":353,\"ident\":\"VAA\",\"name\":\"ALDERM\\u00d6\u00d6R\","
             "\"latitude_deg\":-15.4,\"longitude_deg\":1e-7,\"elevation_m\":2212,\"elevation_ft\":null,"
             "\"frequency_khz\":108000,\"course_deg\":null,\"text\":null}\n"
             "{\"kind\":\"ndb\",\"offset\":3325,\"frequency_khz\":344.5,\"elevation_ft\":1000}\n"},
        {"jsonl-atis", std::string(1, '\1') + "{\"kind\":\"atis\",\"offset\":2954,\"text\":\"\",\"frequency_khz\":199990}\n"
                                               "{\"kind\":\"placement\",\"offset\":172,\"text\":\"caf\\u00e9\"}\n"},
    };
    for (const auto& [name, text] : edits) write_file(dir / name, text, {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY [EXPORT_DIRECTORY [PATCH_DIRECTORY [CHECK_DIRECTORY "
                             "[DIFF_DIRECTORY]]]]\n");
        return 2;
    }
    SeedFolders to;
    std::filesystem::path* const folders[] = {&to.worlds, &to.exports, &to.patches, &to.checks, &to.diffs};
    for (int i = 1; i < argc; ++i) {
        *folders[i - 1] = argv[i];
        std::filesystem::create_directories(argv[i]);
    }

    std::vector<std::pair<std::string, Bytes>> worlds;
    for (const auto& [name, builder] : seed_worlds()) {
        write_world_seeds(to, name, builder);
        worlds.emplace_back(name, builder.bytes());
    }
    if (!to.diffs.empty()) write_diff_seeds(to.diffs, worlds);
    if (!to.patches.empty()) write_patch_seeds(to.patches);
    return 0;
}
