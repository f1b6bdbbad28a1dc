// The write path: each of its file operations made to fail in turn, as a
// full disk, a failing device or a refused rename would make it fail. After
// each failure the target is byte for byte what it was (or, for -o, not
// there) and no file is left beside it. A signal while the new file exists
// removes it. A replaced file keeps its permissions, and a symbolic link
// stays a link to the file it named, which is the one replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atomic/atomic_replace.hpp"
#include "atomic/file_ops.hpp"
#include "port/utf8_path.hpp"
#include "support/one_of_each_world.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

enum class Step { none, create, write, sync, keep_attributes, close, rename };

// The system's operations, with the chosen one failing. A failing write
// first writes half its bytes, as a disk that fills up does; a failing
// close or rename has done nothing.
class FailingOps final : public worldpatch::FileOps {
public:
    explicit FailingOps(Step fail, int error = ENOSPC) : fail_(fail), error_(error) {}

    bool create(const std::string& path, int& handle, int& error) override {
        if (fail_ == Step::create) return failed(error);
        return system().create(path, handle, error);
    }
    bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) override {
        if (fail_ == Step::write) {
            system().write(handle, data, n / 2, error);
            return failed(error);
        }
        return system().write(handle, data, n, error);
    }
    bool sync(int handle, int& error) override {
        if (fail_ == Step::sync) return failed(error);
        return system().sync(handle, error);
    }
    bool close(int handle, int& error) override {
        // The handle is closed all the same, as close(2) does on its errors.
        const bool closed = system().close(handle, error);
        if (fail_ == Step::close) return failed(error);
        return closed;
    }
    bool keep_attributes(const std::string& path, const std::string& like, int& error) override {
        if (fail_ == Step::keep_attributes) return failed(error);
        return system().keep_attributes(path, like, error);
    }
    bool rename(const std::string& from, const std::string& to, int& error) override {
        if (fail_ == Step::rename) return failed(error);
        return system().rename(from, to, error);
    }
    bool remove(const std::string& path, int& error) override { return system().remove(path, error); }
    void sync_folder(const std::string& folder) override { system().sync_folder(folder); }

private:
    static worldpatch::FileOps& system() { return worldpatch::system_file_ops(); }
    bool failed(int& error) const {
        error = error_;
        return false;
    }
    Step fail_;
    int error_;
};

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PatchWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        world_path_ = dir_ + "/world.scx";
        world_.w.write_to(world_path_);
        before_ = support::read_file(world_path_);
        edits_ = "offset,kind,name\n" + std::to_string(world_.vor) + ",vor,RENAMED\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    worldpatch::PatchOptions in_place() const {
        worldpatch::PatchOptions options;
        options.world = world_path_;
        options.edits = dir_ + "/edits.csv";
        options.in_place = true;
        return options;
    }

    support::FieldWorld world_;
    std::string dir_;
    std::string world_path_;
    std::string before_;
    std::string edits_;
};

TEST_F(PatchWrite, EachFailingStepLeavesTheTargetAsItWasAndNoFileBehind) {
    const std::pair<Step, const char*> steps[] = {{Step::create, "creating"},
                                                  {Step::write, "writing"},
                                                  {Step::sync, "syncing"},
                                                  {Step::keep_attributes, "setting the permissions of"},
                                                  {Step::close, "closing"},
                                                  {Step::rename, "renaming over"}};
    for (const auto& [step, name] : steps) {
        SCOPED_TRACE(name);
        FailingOps ops(step);
        // In place: the world as it was.
        support::PatchResult r = support::patch_in_process(in_place(), edits_, ops);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");  // no change is told for a world not written
        EXPECT_NE(r.err.find(std::string("not written (") + name + " "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << r.err;
        EXPECT_TRUE(support::read_file(world_path_) == before_);
        EXPECT_EQ(files_in(dir_), (std::vector<std::string>{"edits.csv", "world.scx"}));

        // To OUT: no OUT.
        worldpatch::PatchOptions to_out = in_place();
        to_out.in_place = false;
        to_out.output = dir_ + "/out.scx";
        r = support::patch_in_process(to_out, edits_, ops);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(files_in(dir_), (std::vector<std::string>{"edits.csv", "world.scx"}));

        // The same run with nothing failing writes the patch.
        FailingOps working(Step::none);
        r = support::patch_in_process(to_out, edits_, working);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::to_string(world_.vor) + " vor name: \"ALDERMOOR\" -> \"RENAMED\"\n");
        EXPECT_EQ(files_in(dir_), (std::vector<std::string>{"edits.csv", "out.scx", "world.scx"}));
        std::filesystem::remove(*to_out.output);
    }
}

// The system's operations, each call told in order: a successful replace
// writes, flushes and closes the new file before the rename, and makes the
// rename durable in the target's folder after it.
class RecordingOps final : public worldpatch::FileOps {
public:
    std::vector<std::string> calls;

    bool create(const std::string& path, int& handle, int& error) override {
        calls.push_back("create");
        return system().create(path, handle, error);
    }
    bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) override {
        calls.push_back("write");
        return system().write(handle, data, n, error);
    }
    bool sync(int handle, int& error) override {
        calls.push_back("sync");
        return system().sync(handle, error);
    }
    bool close(int handle, int& error) override {
        calls.push_back("close");
        return system().close(handle, error);
    }
    bool keep_attributes(const std::string& path, const std::string& like, int& error) override {
        calls.push_back("keep_attributes");
        return system().keep_attributes(path, like, error);
    }
    bool rename(const std::string& from, const std::string& to, int& error) override {
        calls.push_back("rename " + std::filesystem::path(to).filename().string());
        return system().rename(from, to, error);
    }
    bool remove(const std::string& path, int& error) override {
        calls.push_back("remove");
        return system().remove(path, error);
    }
    void sync_folder(const std::string& folder) override {
        calls.push_back("sync_folder " + folder);
        system().sync_folder(folder);
    }

private:
    static worldpatch::FileOps& system() { return worldpatch::system_file_ops(); }
};

TEST_F(PatchWrite, TheFolderIsSyncedAfterTheRename) {
    RecordingOps ops;
    const support::PatchResult r = support::patch_in_process(in_place(), edits_, ops);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = std::filesystem::path(world_path_).parent_path().string();
    EXPECT_EQ(ops.calls, (std::vector<std::string>{"create", "write", "sync", "keep_attributes", "close",
                                                   "rename world.scx", "sync_folder " + folder}));
}

// A signal that arrives while the new file is being written removes it and
// then ends the program as it would have; the target is untouched.
class SignalledOps final : public worldpatch::FileOps {
public:
    explicit SignalledOps(int signal_number) : signal_(signal_number) {}
    bool create(const std::string& path, int& handle, int& error) override { return sys().create(path, handle, error); }
    bool write(int handle, const std::uint8_t* data, std::size_t n, int& error) override {
        sys().write(handle, data, n / 2, error);
        std::raise(signal_);
        return sys().write(handle, data + n / 2, n - n / 2, error);
    }
    bool sync(int handle, int& error) override { return sys().sync(handle, error); }
    bool close(int handle, int& error) override { return sys().close(handle, error); }
    bool keep_attributes(const std::string& p, const std::string& like, int& error) override {
        return sys().keep_attributes(p, like, error);
    }
    bool rename(const std::string& from, const std::string& to, int& error) override { return sys().rename(from, to, error); }
    bool remove(const std::string& path, int& error) override { return sys().remove(path, error); }
    void sync_folder(const std::string& folder) override { sys().sync_folder(folder); }

private:
    static worldpatch::FileOps& sys() { return worldpatch::system_file_ops(); }
    int signal_;
};

#ifndef _WIN32
TEST_F(PatchWrite, ASignalWhileWritingRemovesTheNewFile) {
    // A user-mode emulator (the cross builds' qemu) runs threads of its own,
    // and a fork under it can hang; the native builds run the test.
    if (std::getenv("WORLDTOOLS_TESTS_UNDER_EMULATOR") != nullptr) {
        GTEST_SKIP() << "fork under a user-mode emulator can hang";
    }
    // Forked where it stands, so that the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::vector<std::uint8_t> bytes(100000, 0x5A);
    EXPECT_EXIT(
        {
            SignalledOps ops(SIGTERM);
            worldpatch::replace_file(ops, world_path_, bytes);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(support::read_file(world_path_) == before_);
    EXPECT_EQ(files_in(dir_), (std::vector<std::string>{"world.scx"}));
}

TEST_F(PatchWrite, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsual) {
    ASSERT_EQ(::chmod(world_path_.c_str(), 0640), 0);
    support::PatchResult r = support::patch_in_process(in_place(), edits_);
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(world_path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(support::read_file(world_path_) == before_);

    const mode_t mask = ::umask(027);
    worldpatch::PatchOptions to_out = in_place();
    to_out.in_place = false;
    to_out.output = dir_ + "/new.scx";
    r = support::patch_in_process(to_out, edits_);
    ::umask(mask);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(::stat(to_out.output->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(PatchWrite, ALinkStaysALinkToTheFileItNamed) {
    // A relative link from another folder, and a link to that link.
    std::filesystem::create_directory(dir_ + "/links");
    std::filesystem::create_symlink("../world.scx", dir_ + "/links/world-link.scx");
    std::filesystem::create_symlink("world-link.scx", dir_ + "/links/link-to-link.scx");
    worldpatch::PatchOptions options = in_place();
    options.world = dir_ + "/links/link-to-link.scx";
    const support::PatchResult r = support::patch_in_process(options, edits_);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/links/link-to-link.scx"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/links/world-link.scx"));
    EXPECT_EQ(std::filesystem::read_symlink(dir_ + "/links/world-link.scx"), "../world.scx");
    const std::string patched = support::read_file(world_path_);
    EXPECT_FALSE(patched == before_);
    EXPECT_NE(patched.find("RENAMED"), std::string::npos);
    EXPECT_EQ(files_in(dir_ + "/links"), (std::vector<std::string>{"link-to-link.scx", "world-link.scx"}));
    EXPECT_EQ(files_in(dir_), (std::vector<std::string>{"edits.csv", "links", "world.scx"}));
}
#endif

// A signal in a folder whose name is not ASCII: the handler removes the new
// file by its own name, which on Windows is its UTF-16 name (the UTF-8 bytes
// read in the ANSI code page would name another file). On Windows the death
// test runs the test anew in a child process; the child finds the folder,
// made by the parent, through the environment.
TEST(PatchSignal, ASignalInAFolderWithANonAsciiNameRemovesTheNewFile) {
#ifndef _WIN32
    if (std::getenv("WORLDTOOLS_TESTS_UNDER_EMULATOR") != nullptr) {
        GTEST_SKIP() << "fork under a user-mode emulator can hang";
    }
#endif
    constexpr const char* kFolderVariable = "WORLDTOOLS_SIGNAL_TEST_FOLDER";
    auto set_folder_variable = [&](const std::string& value) {
#ifdef _WIN32
        _putenv_s(kFolderVariable, value.c_str());
#else
        if (value.empty()) {
            ::unsetenv(kFolderVariable);
        } else {
            ::setenv(kFolderVariable, value.c_str(), 1);
        }
#endif
    };
    std::string base;
    std::string folder;  // UTF-8
    if (const char* inherited = std::getenv(kFolderVariable); inherited != nullptr && *inherited != '\0') {
        folder = inherited;
    } else {
        base = support::make_temp_dir();
        folder = port::utf8_from_path(std::filesystem::path(base)) + "/caf\xC3\xA9 \xC3\x9C";
        std::error_code error;
        if (!std::filesystem::create_directory(port::path_from_utf8(folder), error)) {
            std::filesystem::remove_all(base);
            GTEST_SKIP() << "the system cannot make the folder " << folder << ": " << error.message();
        }
        const support::FieldWorld world;
        std::ofstream out(port::path_from_utf8(folder + "/world.scx"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(world.w.bytes().data()),
                  static_cast<std::streamsize>(world.w.bytes().size()));
        ASSERT_TRUE(out.good());
        set_folder_variable(folder);
    }
    const std::string world_path = folder + "/world.scx";
    const std::vector<std::uint8_t> bytes(100000, 0x5A);
#ifdef _WIN32
    // The C runtime ends a program on SIGINT by status 3.
    const auto ended = ::testing::ExitedWithCode(3);
#else
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto ended = ::testing::KilledBySignal(SIGINT);
#endif
    EXPECT_EXIT(
        {
            SignalledOps ops(SIGINT);
            worldpatch::replace_file(ops, world_path, bytes);
        },
        ended, "");
    set_folder_variable("");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(port::path_from_utf8(folder))) {
        names.push_back(port::utf8_from_path(entry.path().filename()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"world.scx"}));
    std::string after;
    {
        std::ifstream in(port::path_from_utf8(world_path), std::ios::binary);
        after.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const support::FieldWorld world;
    EXPECT_TRUE(after == std::string(world.w.bytes().begin(), world.w.bytes().end()));
    std::filesystem::remove_all(base);
}

}  // namespace
