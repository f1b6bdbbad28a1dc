// Writes the sample world files WORLD3.SCX (for navlist) and WORLD4.SCX (for
// atislist) into a directory. The samples in this folder were made by it; a
// test checks that they still equal what it makes.
#include <cstdio>
#include <filesystem>

#include "fixture/sample_worlds.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    fixture::sample_navaid_world().write_to((dir / "WORLD3.SCX").string());
    fixture::sample_atis_world().write_to((dir / "WORLD4.SCX").string());
    return 0;
}
