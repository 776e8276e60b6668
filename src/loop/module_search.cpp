/*
 * Decides which file the default module is loaded from. One ordered list of candidates serves both
 * the search and the text of the failure box, so the box names exactly the places that were tried.
 * The search takes its file test as a function, and file_state is the one that asks the real file
 * system.
 */
#include "module_search.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace tavir {

std::vector<std::string> module_candidates(const std::string& name, const ModulePlaces& places) {
    std::vector<std::string> candidates{name};
    const auto add = [&candidates, &name](const std::string& folder) {
        // Normalised so that one folder spelt two ways is caught as a duplicate: data and data/.
        // both give data/ibo.mod, and the folder . gives ibo.mod, already listed first.
        const std::string text = (std::filesystem::path(folder) / name).lexically_normal().generic_string();
        if (std::find(candidates.begin(), candidates.end(), text) == candidates.end()) candidates.push_back(text);
    };
    if (!places.program_dir.empty()) add(places.program_dir);
    for (const std::string& folder : places.data_dirs) add(folder);
    return candidates;
}

std::string find_module(const std::string& name, const ModulePlaces& places,
                        const std::function<FileState(const std::string&)>& state) {
    std::optional<std::string> first_there;
    for (const std::string& candidate : module_candidates(name, places)) {
        const FileState found = state(candidate);
        if (found == FileState::readable) return candidate;
        // Only the first unreadable candidate is remembered, and the search goes on: a readable
        // file in a later folder still wins over it.
        if (found == FileState::unreadable && !first_there) first_there = candidate;
    }
    return first_there.value_or(name);
}

std::vector<std::string> module_places(const std::string& name, const ModulePlaces& places) {
    std::vector<std::string> listed;
    for (const std::string& candidate : module_candidates(name, places)) {
        // Only the working directory's candidate is the bare name, so equality with the name picks
        // it out.
        listed.push_back(candidate == name ? candidate + " " + places.working_dir_note : candidate);
    }
    return listed;
}

FileState file_state(const std::string& path) {
    // With an error code given, a failing query is reported in it instead of thrown.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A path that runs through a plain file, such as ibo.mod/x, counts as absent too.
    if (status.type() == std::filesystem::file_type::not_found || error == std::errc::not_a_directory) {
        return FileState::absent;
    }
    // Opening it asks the system itself, on every system, whether this
    // process may read it.
    if (std::filesystem::is_regular_file(status) && std::ifstream(path, std::ios::binary).is_open()) {
        return FileState::readable;
    }
    // Folders, files that do not open and paths whose status could not be read all end here.
    return FileState::unreadable;
}

}  // namespace tavir
