// The show from the setup dialog to the end of the music fade, over the platform layers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "counter.hpp"
#include "display.hpp"
#include "message_box.hpp"
#include "sound.hpp"
#include "setup_dialog.hpp"
#include "show/timing.hpp"

namespace tavir {

// The module the show plays when nothing else is asked for, opened relative
// to the working directory.
constexpr const char* default_module_path = "ibo.mod";

struct Platform {
    Display& display;
    Sound& sound;
    Counter& counter;
    MessageBox& message_box;
    SetupDialog& dialog;
    // Where the module is.
    std::string module_path = default_module_path;
    // What the load box calls it: ibo.mod wherever the default one was
    // looked for, or the file the user named.
    std::string module_name = default_module_path;
    // Every place the default module was looked for, in order, as the load
    // box lists them; none when the user named the file.
    std::vector<std::string> module_places = {};
    // Player mode: the display's controls pause and move the show.
    bool player = false;
    // The tick the picture and the music start at.
    Ticks start_tick = 0;
    // Where player mode's P writes its "--start TIME" line.
    std::function<void(const std::string&)> print_line = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    };
};

constexpr const char* window_title = "TAVIR - a quorlen and friends presentation";

// The whole program; returns the process exit code.
int run_show(Platform& platform);

}  // namespace tavir
