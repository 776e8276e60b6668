// The show from the setup dialog to the end of the music fade, over the platform layers.
#pragma once

#include "platform/counter.hpp"
#include "platform/display.hpp"
#include "platform/message_box.hpp"
#include "platform/sound.hpp"
#include "setup/setup_dialog.hpp"

namespace tavir {

struct Platform {
    Display& display;
    Sound& sound;
    Counter& counter;
    MessageBox& message_box;
    SetupDialog& dialog;
};

constexpr const char* window_title = "TAVIR - a quorlen and friends presentation";
constexpr int show_end_tick = 25100;
constexpr int fade_end_tick = 26000;

// The whole program; returns the process exit code.
int run_show(Platform& platform);

}  // namespace tavir
