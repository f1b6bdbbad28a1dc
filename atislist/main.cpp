// atislist [path]: lists the placement texts and ATIS broadcasts of a world file.
#include "atislist/atis_lister.hpp"
#include "world/program.hpp"

int main(int argc, char** argv) {
    const world::Program atislist{"atislist", atislist::kDefaultPath, "Unable to open WORLD4.SCX in this directory\n",
                                  atislist::list_atis};
    return world::run_program(atislist, argc, argv);
}
