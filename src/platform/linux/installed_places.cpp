/*
 * Answers where an installed copy keeps its module folder and its icon, from paths fixed at build
 * time and from the location of the running executable. Paths relative to the executable come
 * before the installed ones, and drop out when the /proc link cannot be read.
 */
#include "installed_places.hpp"

#include <filesystem>
#include <vector>

namespace tavir {

std::string installed_data_directory() { return TAVIR_DATA_DIR; }

namespace {

std::filesystem::path running_program(std::error_code& error) {
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

ModulePlaces installed_module_places() {
    ModulePlaces places;
    std::error_code error;
    const std::filesystem::path program = running_program(error);
    if (!error) {
        // With the link unreadable, program_dir stays empty and the installed directory is the
        // single entry.
        places.program_dir = program.parent_path().string();
        places.data_dirs.push_back((program.parent_path() / TAVIR_DATA_DIR_FROM_PROGRAM).string());
    }
    places.data_dirs.push_back(installed_data_directory());
    return places;
}

std::string installed_art_file() {
    std::error_code error;
    const std::filesystem::path program = running_program(error);
    std::vector<std::filesystem::path> candidates;
    if (!error) candidates.push_back(program.parent_path() / TAVIR_ICON_DIR_FROM_PROGRAM / TAVIR_ART_ICON);
    candidates.push_back(std::filesystem::path(TAVIR_ICON_DIR) / TAVIR_ART_ICON);
    for (const std::filesystem::path& candidate : candidates) {
        // The error_code overload returns false instead of throwing, so a missing candidate just
        // leads to the next.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return {};
}

std::string installed_places_text() {
    return "in the working directory, beside the program, then in\n" + installed_data_directory();
}

}  // namespace tavir
