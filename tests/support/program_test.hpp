// A test that writes world files into a directory of its own and runs the
// built programs on them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/run_program.hpp"

namespace support {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the file into the test's directory and returns its path.
    std::string write(const fixture::WorldBuilder& world, const std::string& name = "world.scx") const {
        const std::string path = dir_ + "/" + name;
        world.write_to(path);
        return path;
    }

    RunResult navlist(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        return run_program(NAVLIST_EXE, args, with_cwd(options));
    }
    RunResult atislist(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        return run_program(ATISLIST_EXE, args, with_cwd(options));
    }
    RunResult worldexport(const std::vector<std::string>& args, RunOptions options = {}) const {
        options.binary_stdout = true;
        return run_program(WORLDEXPORT_EXE, args, with_cwd(options));
    }

    std::string dir_;

private:
    RunOptions with_cwd(RunOptions options) const {
        if (options.cwd.empty()) options.cwd = dir_;
        return options;
    }
};

// Right-aligns text in a column, as a printf width does.
inline std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace support
