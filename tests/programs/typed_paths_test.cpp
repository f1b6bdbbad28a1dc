// Every program takes a path as the user typed it: a name outside any
// 8-bit code page opens, and shows in the titles and the file field as the
// same UTF-8 bytes on every platform; a path that begins with / or \\ is a
// path, never an option. On Windows this is the UTF-16 command line and
// the wide file calls (port/); the files are made here through
// std::filesystem from UTF-8 names, so they carry their real wide names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/export_rows.hpp"
#include "support/program_test.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using fixture::WorldBuilder;
using support::RunResult;

// A station for navlist, and a placement text and a broadcast for atislist.
WorldBuilder small_world() {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0).vor({"VA", "ALPHA", 0x100000, 0x200000, 300}).brk();
    w.placement_section().placement("Welcome").filler(2);
    w.atis_section().atis(0x27, 0x50, "Information Alpha").filler(2);
    return w;
}

std::filesystem::path from_utf8(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class TypedPaths : public support::ProgramTest {
protected:
    // Writes the world under a UTF-8 name, relative to the test's folder.
    void write_utf8(const std::string& name) const {
        const WorldBuilder world = small_world();
        const std::vector<std::uint8_t>& bytes = world.bytes();
        std::ofstream out(from_utf8(dir_) / from_utf8(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out) << "cannot write " << name;
    }

    RunResult run(const std::string& program, const std::string& path) const {
        if (program == "navlist") return navlist({path});
        if (program == "atislist") return atislist({path});
        return worldexport({"--format", "jsonl", path});
    }

    // What each program gives for the path: what it gives for a plain
    // name, the plain name replaced by the path wherever it shows.
    void expect_opens_as_typed(const std::string& path) {
        write_utf8("plain.scx");
        for (const std::string program : {"navlist", "atislist", "worldexport"}) {
            SCOPED_TRACE(program + " " + path);
            const RunResult plain = run(program, "plain.scx");
            ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
            const RunResult typed = run(program, path);
            EXPECT_EQ(typed.status, 0);
            EXPECT_EQ(typed.err, "");
            EXPECT_EQ(typed.out, replace_all(plain.out, "plain.scx", path));
            if (program == "worldexport") {
                const nlohmann::json rows = support::rows_from_jsonl(typed.out);
                ASSERT_EQ(rows.size(), 3u);
                for (const nlohmann::json& row : rows) EXPECT_EQ(row["file"], path);
            }
        }
    }
};

TEST_F(TypedPaths, NamesOutsideEveryCodePageOpenAndShowInUtf8) {
    for (const std::string name : {"caf\xC3\xA9 world.scx", "\xCE\xA9mega.scx", "\xE2\x9C\x88 \xF0\x9F\x9B\xA9.scx"}) {
        write_utf8(name);
        // The file has its name, not one mangled by a code page.
        EXPECT_TRUE(std::filesystem::exists(from_utf8(dir_) / from_utf8(name)));
        expect_opens_as_typed(name);
    }
}

// A path to the folder that begins with /, as /tmp/w/WORLD3.SCX does: on
// Linux the folder's own path; on Windows the folder without its drive,
// which is then the current one (the programs' working folder is on it).
// wine takes a path that begins with / for one of the Unix file system (its
// drive Z:), where the folder lies under wine's prefix: its Unix name then.
std::string rooted_path_of(const std::string& dir) {
    std::string rooted = dir;
    if (rooted.size() >= 2 && rooted[1] == ':') rooted.erase(0, 2);
    for (char& c : rooted) {
        if (c == '\\') c = '/';
    }
    std::error_code error;
    if (std::filesystem::equivalent(from_utf8(rooted), from_utf8(dir), error)) return rooted;
#ifdef _WIN32
    using UnixName = char* (*)(const wchar_t*);
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (found != nullptr) {
        const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(found));
        if (char* name = unix_name(from_utf8(dir).c_str()); name != nullptr) {
            rooted = name;
            HeapFree(GetProcessHeap(), 0, name);
        }
    }
#endif
    return rooted;
}

TEST_F(TypedPaths, APathThatBeginsWithASlashIsAPath) {
    std::filesystem::create_directory(from_utf8(dir_) / "w");
    write_utf8("w/WORLD3.SCX");
    const std::string path = rooted_path_of(dir_) + "/w/WORLD3.SCX";
    ASSERT_EQ(path.front(), '/');
    ASSERT_TRUE(std::filesystem::exists(from_utf8(path))) << path;
    expect_opens_as_typed(path);
}

// Paths that an option syntax would take for an option are files that are
// not there: status 1 and the usual message, never a usage error or help.
TEST_F(TypedPaths, SlashAndBackslashWordsAreNeverOptions) {
    for (const std::string path : {"\\\\server\\share\\WORLD3.SCX", "/help", "/h", "/version", "/format:svg",
                                   "/bogus"}) {
        SCOPED_TRACE(path);
        RunResult r = worldexport({path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.substr(0, 5), "file,");
        EXPECT_TRUE(r.err.starts_with("worldexport: " + path + ": cannot open: ")) << r.err;
        for (const std::string program : {"navlist", "atislist"}) {
            r = run(program, path);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "Unable to open " + path + " for reading\n");
        }
    }
}

}  // namespace
