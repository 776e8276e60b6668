// The options of tavir-render video, with their defaults and limits.
#pragma once

#include <cstdint>
#include <string>

#include "loop/module_search.hpp"
#include "core/show/timing.hpp"

namespace tavir::render {

struct VideoOptions {
    static constexpr int default_fps = 60;
    static constexpr int max_fps = 240;
    static constexpr int default_scale = 3;
    static constexpr int max_scale = 16;

    std::string out;
    std::string module;  // empty: default_module()
    int fps = default_fps;
    int scale = default_scale;
    bool four_by_three = false;
    int64_t to_tick = fade_end_tick;  // the end, exclusive: 1 to fade_end_tick
};

// Returns the first fault as one line for usage(), or empty.
std::string parse_video_options(int argc, char** argv, VideoOptions& options);

// The show's module where the show looks for it: the working directory, then
// the places the program's installation gives.
std::string default_module(const ModulePlaces& places);

}  // namespace tavir::render
