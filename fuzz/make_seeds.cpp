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

const Station kStation{"SEED", "SEED STATION", 0x123456, -0x123456, 120};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY [EXPORT_DIRECTORY [PATCH_DIRECTORY [CHECK_DIRECTORY "
                             "[DIFF_DIRECTORY]]]]\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    const std::filesystem::path export_dir(argc >= 3 ? argv[2] : "");
    if (argc >= 3) std::filesystem::create_directories(export_dir);
    const std::filesystem::path check_dir(argc >= 5 ? argv[4] : "");
    if (argc >= 5) std::filesystem::create_directories(check_dir);
    const std::filesystem::path diff_dir(argc >= 6 ? argv[5] : "");
    if (argc >= 6) std::filesystem::create_directories(diff_dir);
    const auto write_file = [](const std::filesystem::path& path, const std::string& head,
                               const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& more = {}) {
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        if (f == nullptr) return;
        // An empty vector's data() may be null, which fwrite may not take.
        for (const std::string_view part : {std::string_view(head),
                                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                           std::string_view(reinterpret_cast<const char*>(more.data()), more.size())}) {
            if (!part.empty()) std::fwrite(part.data(), 1, part.size(), f);
        }
        std::fclose(f);
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> worlds;
    auto save = [&](const char* name, const WorldBuilder& w) {
        w.write_to((dir / name).string());
        worlds.emplace_back(name, w.bytes());
        // worldcheck's byte: the format (0 to 3), bit 2 two files, bit 3 at-sea.
        if (argc >= 5) {
            for (const std::uint8_t choice : {0, 1, 2, 3, 5, 14}) {
                write_file(check_dir / (std::string(name) + "-" + std::to_string(choice)), std::string(1, char(choice)),
                           w.bytes());
            }
        }
        if (argc < 3) return;
        // 0, 1, 2 and 3 pick CSV, JSON Lines, GeoJSON and the SVG map;
        // with bit 2 set the file is also exported twice in one run.
        for (const std::uint8_t choice : {0, 1, 2, 3, 6, 7}) {
            std::FILE* f = std::fopen((export_dir / (std::string(name) + "-" + std::to_string(choice))).string().c_str(), "wb");
            if (f == nullptr) continue;
            std::fputc(choice, f);
            std::fwrite(w.bytes().data(), 1, w.bytes().size(), f);
            std::fclose(f);
        }
    };

    save("navaids", fixture::sample_navaid_world());
    save("atis", fixture::sample_atis_world());
    save("header_only", WorldBuilder());
    save("short_header", WorldBuilder().header_u32(fixture::at::vor_section_offset, 128).truncate(24));

    WorldBuilder vor;
    vor.vor_section(0, 3).run_starts_here(0).vor(kStation).filler().course(kStation, 0x8000, 0x0100).brk();
    vor.run_starts_here(2).vor(kStation).brk().brk().vor(kStation).u8(7);
    save("vor_runs", vor);

    WorldBuilder high;
    high.vor_section(198, 202).run_starts_here(198).vor(kStation).brk().run_starts_here(201).course(kStation, 1, 2);
    save("vor_past_band", high);

    WorldBuilder ndb;
    ndb.ndb_section().ndb(kStation, 0x0344, 0x05).brk().filler().ndb(kStation, 0x1750, 0xF9).ndb_section_ends_here();
    ndb.u8(5);
    save("ndb", ndb);

    WorldBuilder placement;
    placement.placement_section().skip_record(12).placement("seed text").filler().placement_raw(5, "");
    placement.placement_raw(27 + 300, std::string(300, 'L')).brk().filler(2);
    save("placement", placement);

    WorldBuilder atis;
    atis.atis_section().atis(0x27, 0x50, "seed \xB0 broadcast").brk().atis_raw(0x18, 0x00, 3, "").filler(2);
    save("atis_records", atis);

    if (argc >= 6) {
        // OLD's length in two bytes, little-endian, after the format's byte.
        const auto pair_head = [](std::uint8_t format, std::size_t old_size) {
            return std::string{char(format), char(old_size & 0xFF), char((old_size >> 8) & 0xFF)};
        };
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            const auto& [name, bytes] = worlds[i];
            std::vector<std::uint8_t> changed = bytes;
            if (changed.size() > 140) changed[changed.size() / 2] ^= 0x21;
            const auto& other = worlds[(i + 1) % worlds.size()].second;
            for (const std::uint8_t format : {0, 1, 2, 3}) {
                std::string suffix(1, '-');  // not "-" + a temporary: MinGW GCC 12 finds a false -Wrestrict there
                suffix += std::to_string(format);
                write_file(diff_dir / (name + "-same" + suffix), pair_head(format, bytes.size()), bytes, bytes);
                write_file(diff_dir / (name + "-changed" + suffix), pair_head(format, bytes.size()), bytes, changed);
                write_file(diff_dir / (name + "-other" + suffix), pair_head(format, bytes.size()), bytes, other);
            }
        }
    }

    if (argc >= 4) {
        const std::filesystem::path patch_dir(argv[3]);
        std::filesystem::create_directories(patch_dir);
        // The records of the samples: VOR 353 and the course record at 539,
        // the NDB at 3325 (navaids, byte 0); the placement text at 172 and
        // the ATIS broadcast at 2954 (byte 1).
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
        for (const auto& [name, text] : edits) {
            std::FILE* f = std::fopen((patch_dir / name).string().c_str(), "wb");
            if (f == nullptr) continue;
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
