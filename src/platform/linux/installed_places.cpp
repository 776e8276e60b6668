#include "installed_places.hpp"

#include <filesystem>

namespace tavir {

std::string installed_data_directory() { return TAVIR_DATA_DIR; }

ModulePlaces installed_module_places() {
    ModulePlaces places;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        places.program_dir = program.parent_path().string();
        places.data_dirs.push_back((program.parent_path() / TAVIR_DATA_DIR_FROM_PROGRAM).string());
    }
    places.data_dirs.push_back(installed_data_directory());
    return places;
}

std::string installed_places_text() {
    return "in the working directory, beside the program, then in\n" + installed_data_directory();
}

}  // namespace tavir
