// Where the show finds its module on Linux when the command line names none.
#pragma once

#include <string>

#include "loop/module_search.hpp"

namespace tavir {

// The data directory the build installs ibo.mod into, as an absolute path.
std::string installed_data_directory();

// The running program's folder (from /proc/self/exe), then the data directory
// where it lies from the program's installed place (so an unpacked or
// relocated package finds its own), then the installed data directory.
ModulePlaces installed_module_places();

// The show's largest installed icon: where it lies from the program, or in
// the installed theme; empty when neither has it.
std::string installed_art_file();

// Those places as the usage names them.
std::string installed_places_text();

}  // namespace tavir
