/*
 * Runs list_atis on the fuzzer's bytes through run_lister, which checks its status.
 */
#include "atislist/atis_lister.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::run_lister(data, size, atislist::list_atis);
    return 0;
}
