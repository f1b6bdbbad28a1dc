/*
 * Runs list_navaids on the fuzzer's bytes through run_lister, which checks its status.
 */
#include "fuzz_input.hpp"
#include "navlist/navaid_lister.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::run_lister(data, size, navlist::list_navaids);
    return 0;
}
