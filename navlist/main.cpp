// navlist [path]: lists the VOR and NDB stations of a world file.
#include "navlist/navaid_lister.hpp"
#include "world/program.hpp"

int main(int argc, char** argv) {
    const world::Program navlist{"navlist", navlist::kDefaultPath, "Unable to open WORLD3.SCX in this directory\n",
                                 navlist::list_navaids};
    return world::run_program(navlist, argc, argv);
}
