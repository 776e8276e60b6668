// Where the show finds its module when the command line names none, on every platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavir {

// The folders a platform knows of besides the working directory.
struct ModulePlaces {
    // The running program's folder; "" when unknown, or when there is none (a page).
    std::string program_dir;
    // Where an installation keeps its data, in order.
    std::vector<std::string> data_dirs;
};

// In order: the working directory (the name as it is), beside the program,
// then each data directory. None is listed twice.
std::vector<std::string> module_candidates(const std::string& name, const ModulePlaces& places);

// The first candidate that is a readable file; the name as it is when none
// is, so a failure to load it reads as it always has.
std::string find_module(const std::string& name, const ModulePlaces& places,
                        const std::function<bool(const std::string&)>& readable);

// The line for stderr when find_module found none: every place searched, in
// order, the first being the working directory.
std::string module_not_found_text(const std::string& name, const ModulePlaces& places);

// A regular file this process can open for reading.
bool readable_file(const std::string& path);

}  // namespace tavir
