// navlist [path]: lists the VOR and NDB stations of a world file.
#include "listing/program.hpp"
#include "navlist/navaid_lister.hpp"
#include "port/utf8_arguments.hpp"

int main(int argc, char** argv) {
    const listing::Program navlist{"navlist", navlist::kDefaultPath, "Unable to open WORLD3.SCX in this directory\n",
                                 navlist::list_navaids};
    port::Utf8Arguments arguments(argc, argv);
    return listing::run_program(navlist, arguments.argc(), arguments.argv());
}
