#include "module_search.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tavir {

std::vector<std::string> module_candidates(const std::string& name, const ModulePlaces& places) {
    std::vector<std::string> candidates{name};
    const auto add = [&candidates, &name](const std::string& folder) {
        const std::string text = (std::filesystem::path(folder) / name).lexically_normal().generic_string();
        if (std::find(candidates.begin(), candidates.end(), text) == candidates.end()) candidates.push_back(text);
    };
    if (!places.program_dir.empty()) add(places.program_dir);
    for (const std::string& folder : places.data_dirs) add(folder);
    return candidates;
}

std::string find_module(const std::string& name, const ModulePlaces& places,
                        const std::function<bool(const std::string&)>& readable) {
    for (const std::string& candidate : module_candidates(name, places)) {
        if (readable(candidate)) return candidate;
    }
    return name;
}

std::string module_not_found_text(const std::string& name, const ModulePlaces& places) {
    std::string text = "sound: " + name + " is in none of the places searched:";
    const char* separator = " ";
    for (const std::string& candidate : module_candidates(name, places)) {
        text += separator + candidate + (candidate == name ? " (the working directory)" : "");
        separator = ", ";
    }
    return text;
}

bool readable_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace tavir
