// Writes a large world file for the benchmark:
//   make_world navaids|atis BYTES PATH
//   make_world clustered STATIONS PATH
// The same kind and size always give the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture/sample_worlds.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_world navaids|atis BYTES PATH | make_world clustered STATIONS PATH\n");
        return 2;
    }
    const std::string kind = argv[1];
    const auto bytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    if (kind == "navaids") {
        fixture::large_navaid_world(bytes).write_to(argv[3]);
    } else if (kind == "clustered") {
        fixture::clustered_navaid_world(static_cast<std::uint32_t>(bytes)).write_to(argv[3]);
    } else if (kind == "atis") {
        fixture::large_atis_world(bytes).write_to(argv[3]);
    } else {
        std::fprintf(stderr, "make_world: unknown kind %s\n", kind.c_str());
        return 2;
    }
    return 0;
}
