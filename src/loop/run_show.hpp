// The show from the setup dialog to the end of the music fade, over a platform's ports.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ports/audio_device.hpp"
#include "ports/counter.hpp"
#include "key_map.hpp"
#include "ports/message_box.hpp"
#include "ports/module_decoder.hpp"
#include "module_search.hpp"
#include "ports/media_controls.hpp"
#include "options.hpp"
#include "ports/setup_dialog.hpp"
#include "ports/window.hpp"

namespace tavir {

// A platform is its ports: the loop builds the console and the module player
// over them.
struct Platform {
    Window& window;
    AudioDevice& audio;
    ModuleDecoder& decoder;
    Counter& counter;
    // The start-up's boxes: a sound that does not start, the mu-law warning.
    MessageBox& message_box;
    // The display's report, which the show goes on after (exit code 0).
    MessageBox& report_box;
    SetupDialog& dialog;
    // Which keys are the browser's own.
    KeyPlace key_place = KeyPlace::desktop;
    // The system's media controls, where the platform has its own; player
    // mode offers itself to them.
    MediaControls* media = nullptr;
};

// What the command line asks of one showing.
struct ShowPlan {
    ShowOptions options;
    // Where the module is.
    std::string module_path = default_module_path;
    // What the load box calls it: ibo.mod wherever the default one was
    // looked for, or the file the user named.
    std::string module_name = default_module_path;
    // Every place the default module was looked for, in order, as the load
    // box lists them; none when the user named the file.
    std::vector<std::string> module_places = {};
    // Where player mode's P writes its "--start TIME" line.
    std::function<void(const std::string&)> print_line = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    };
};

struct ShowEnd {
    // The process's exit code.
    int exit_code = 0;
    // A key (or a click, or closing the window) ended the show before its end.
    bool by_key = false;
};

constexpr const char* window_title = "TAVIR - a quorlen and friends presentation";

// The whole program after its command line.
ShowEnd run_show(Platform& platform, const ShowPlan& plan);

}  // namespace tavir
