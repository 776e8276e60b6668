// Player mode's S: the exact frame at a tick, as a PNG named for the tick, in
// the folder the user keeps pictures in, or as the page's download.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/show/timing.hpp"

namespace tavir {

using Environment = std::function<const char*(const char*)>;

// "tavir-5826.png".
std::string saved_frame_name(Ticks tick);

// The PNG of the frame the show presents at tick, 320x200, drawn afresh.
std::vector<uint8_t> frame_png(Ticks tick);

// Where S saves: dir when given; else the pictures folder as xdg-user-dir
// names it ($XDG_PICTURES_DIR, else its line in
// ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs, "$HOME" expanded) when
// that is a folder; else the working directory, "".
std::string screenshot_folder(const std::optional<std::string>& dir, const Environment& environment);

// Writes bytes to folder/name whole; the note to show: "saved NAME", or why not.
std::string save_in_folder(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace tavir
