// Where the show finds its module when the command line names none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavir {

// The data directory the build installs ibo.mod into, as an absolute path.
std::string installed_data_directory();

// The running program's folder (from /proc/self/exe), or "" when unknown.
std::string program_directory();

// In order: the working directory (the name as it is), beside the program,
// the data directory where it lies from the program's installed place (so an
// unpacked or relocated package finds its own), then the installed data
// directory. None is listed twice.
std::vector<std::string> module_candidates(const std::string& name, const std::string& program_dir);

// What a candidate is to this process: nothing there, something there it
// cannot read as a file (no permission, a folder), or a readable file.
enum class FileState { absent, unreadable, readable };
FileState file_state(const std::string& path);

// The first candidate that is a readable file; else the first there is at
// all, so that loading it says why it can't be read; the name as it is when
// there is none anywhere, so a failure to load it reads as it always has.
std::string find_module(const std::string& name, const std::string& program_dir,
                        const std::function<FileState(const std::string&)>& state);

// Every place find_module searches, in order, as the load box lists them: the
// first says it is the working directory.
std::vector<std::string> module_places(const std::string& name, const std::string& program_dir);

}  // namespace tavir
