// The show from the setup dialog to the end of the music fade, over the platform layers.
#pragma once

#include "counter.hpp"
#include "display.hpp"
#include "message_box.hpp"
#include "sound.hpp"
#include "setup_dialog.hpp"

namespace tavir {

struct Platform {
    Display& display;
    Sound& sound;
    Counter& counter;
    MessageBox& message_box;
    SetupDialog& dialog;
};

constexpr const char* window_title = "TAVIR - a quorlen and friends presentation";

// The whole program; returns the process exit code.
int run_show(Platform& platform);

}  // namespace tavir
