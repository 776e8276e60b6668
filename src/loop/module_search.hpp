// Where the show finds its module when the command line names none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavir {

// The module the show plays when nothing else is asked for, opened relative
// to the working directory.
constexpr const char* default_module_path = "ibo.mod";

// The folders a platform knows of besides the working directory.
struct ModulePlaces {
    // The running program's folder; "" when unknown, or when there is none (a page).
    std::string program_dir;
    // Where an installation keeps its data, in order.
    std::vector<std::string> data_dirs;
    // How the load box names the working directory's candidate, after its name.
    std::string working_dir_note = "(the working directory)";
};

// In order: the working directory (the name as it is), beside the program,
// then each data directory. None is listed twice.
std::vector<std::string> module_candidates(const std::string& name, const ModulePlaces& places);

// What a candidate is to this process: nothing there, something there it
// cannot read as a file (no permission, a folder), or a readable file.
enum class FileState { absent, unreadable, readable };
FileState file_state(const std::string& path);

// The first candidate that is a readable file; else the first there is at
// all, so that loading it says why it can't be read; the name as it is when
// there is none anywhere, so a failure to load it reads as it always has.
std::string find_module(const std::string& name, const ModulePlaces& places,
                        const std::function<FileState(const std::string&)>& state);

// Every place find_module searches, in order, as the load box lists them: the
// first says it is the working directory.
std::vector<std::string> module_places(const std::string& name, const ModulePlaces& places);

}  // namespace tavir
