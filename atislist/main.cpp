// atislist [path]: lists the placement texts and ATIS broadcasts of a world file.
#include "atislist/atis_lister.hpp"
#include "listing/program.hpp"
#include "port/utf8_arguments.hpp"

int main(int argc, char** argv) {
    const listing::Program atislist{"atislist", atislist::kDefaultPath, "Unable to open WORLD4.SCX in this directory\n",
                                  atislist::list_atis};
    port::Utf8Arguments arguments(argc, argv);
    return listing::run_program(atislist, arguments.argc(), arguments.argv());
}
