/*
 * Turns a module name into an ordered, duplicate-free list of paths and picks one of them.
 * module_candidates builds the list; find_module and module_places both walk it, so the places
 * shown match the places tried. The file test is passed in as a function, and file_state is one of
 * that shape that asks the real file system.
 */
#include "module_search.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tavir {

std::string installed_data_directory() { return TAVIR_DATA_DIR; }

std::string program_directory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> module_candidates(const std::string& name, const std::string& program_dir) {
    std::vector<std::string> candidates{name};
    // Joining an absolute name discards the folder before it: with /tmp/a.mod each join gives
    // /tmp/a.mod again, which the search drops, leaving one entry.
    const auto add = [&candidates](const std::filesystem::path& path) {
        const std::string text = path.lexically_normal().string();
        if (std::find(candidates.begin(), candidates.end(), text) == candidates.end()) candidates.push_back(text);
    };
    if (!program_dir.empty()) {
        add(std::filesystem::path(program_dir) / name);
        add(std::filesystem::path(program_dir) / TAVIR_DATA_DIR_FROM_PROGRAM / name);
    }
    add(std::filesystem::path(TAVIR_DATA_DIR) / name);
    return candidates;
}

std::string find_module(const std::string& name, const std::string& program_dir,
                        const std::function<FileState(const std::string&)>& state) {
    std::optional<std::string> first_there;
    for (const std::string& candidate : module_candidates(name, program_dir)) {
        const FileState found = state(candidate);
        if (found == FileState::readable) return candidate;
        // Remembered, not returned: a readable file further down the list still wins.
        if (found == FileState::unreadable && !first_there) first_there = candidate;
    }
    return first_there.value_or(name);
}

std::vector<std::string> module_places(const std::string& name, const std::string& program_dir) {
    std::vector<std::string> places;
    for (const std::string& candidate : module_candidates(name, program_dir)) {
        places.push_back(candidate + (candidate == name ? " (the working directory)" : ""));
    }
    return places;
}

FileState file_state(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // ENOTDIR means a parent in the path is a plain file, so nothing can lie there.
    if (status.type() == std::filesystem::file_type::not_found || error == std::errc::not_a_directory) {
        return FileState::absent;
    }
    if (std::filesystem::is_regular_file(status) && access(path.c_str(), R_OK) == 0) return FileState::readable;
    // A status that failed for another reason, such as a folder closed to us, ends here too.
    return FileState::unreadable;
}

}  // namespace tavir
