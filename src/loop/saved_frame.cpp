/*
 * Renders the frame at a tick to PNG bytes, works out which folder receives them and writes them
 * there in two steps, first under a temporary name and then by a rename. The folder lookup treats
 * unset and empty settings alike and can end in an empty string, which the writer takes as the
 * working directory. A failed write or rename comes back as text for the caller to show.
 */
#include "saved_frame.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/raster/png_encode.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"

namespace tavir {
namespace {

std::string variable(const Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME expanded
// as the file's own comments promise; empty without one.
std::string user_dirs_pictures(const Environment& environment) {
    const std::string home = variable(environment, "HOME");
    std::string config = variable(environment, "XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty()) return {};
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with(key) || !line.ends_with('"')) continue;
        // With HOME=/home/me, XDG_PICTURES_DIR="$HOME/Pictures" is 33 characters: 18 of key and 1
        // closing quote leave 14, and dropping the 5 of $HOME gives /home/me/Pictures.
        std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        if (path.starts_with("$HOME")) path = home + path.substr(5);
        return path;
    }
    return {};
}

}  // namespace

std::string saved_frame_name(Ticks tick) { return "tavir-" + std::to_string(tick) + ".png"; }

std::vector<uint8_t> frame_png(Ticks tick) {
    // A state of its own keeps the running show's state out of this render.
    const auto state = std::make_unique<ShowState>();
    render_pass(*state, static_cast<int32_t>(tick));
    return png::encode(frame_width, frame_height, 3, png::rgb_bytes(state->output_frame().pixels));
}

std::string screenshot_folder(const std::optional<std::string>& dir, const Environment& environment) {
    if (dir) return *dir;
    std::string pictures = variable(environment, "XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = user_dirs_pictures(environment);
    std::error_code error;
    // With an error_code, a path that cannot be examined counts as no folder instead of throwing.
    return !pictures.empty() && std::filesystem::is_directory(pictures, error) ? pictures : "";
}

std::string save_in_folder(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(name) : std::filesystem::path(folder) / name;
    // Beside the target, so the rename stays within one folder and a half-written file never bears
    // the final name.
    const std::filesystem::path temporary = path.string() + ".part";
    // Cleared so that a failure below does not report an older call's error.
    errno = 0;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes, so a disk that fills up at the last moment still fails the check below.
        file.close();
        if (!file) {
            const std::string reason = errno != 0 ? std::strerror(errno) : "cannot write";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot save " + path.string() + ": " + reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot save " + path.string() + ": " + error.message();
    }
    return "saved " + name;
}

}  // namespace tavir
