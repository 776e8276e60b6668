// The show in a web page: the browser's platform layer under the same loop. The page calls
// tavir_run once for each showing, from the setup form to the end of the fade.
#include <emscripten.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "canvas_display.hpp"
#include "form_setup_dialog.hpp"
#include "page_message_box.hpp"
#include "performance_counter.hpp"
#include "run_show.hpp"
#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "show/timing.hpp"
#include "web_audio_sound.hpp"

namespace {

bool last_run_ended_by_key = false;

// The page tests' own start-up, built on first use.
tavir::ShowState& test_state() {
    static const std::unique_ptr<tavir::ShowState> state = std::make_unique<tavir::ShowState>();
    return *state;
}

}  // namespace

extern "C" {

// The process's exit code for this showing.
EMSCRIPTEN_KEEPALIVE int tavir_run() {
    tavir::PageMessageBox message_box;
    tavir::WebAudioSound sound;
    tavir::CanvasDisplay display(message_box);
    tavir::PerformanceCounter counter;
    tavir::FormSetupDialog dialog(sound, message_box);
    tavir::Platform platform{display, sound, counter, message_box, dialog};
    const int code = tavir::run_show(platform);
    last_run_ended_by_key = display.key_seen();
    return code;
}

// Whether the last showing was ended by a key (or a tap), rather than played to its end.
EMSCRIPTEN_KEEPALIVE int tavir_ended_by_key() { return last_run_ended_by_key ? 1 : 0; }

// For the page tests: the output frame of tick t, 320 x 200 words 0x00RRGGBB.
EMSCRIPTEN_KEEPALIVE const uint32_t* tavir_test_frame(int t) {
    tavir::ShowState& state = test_state();
    tavir::render_pass(state, t);
    return state.output_frame.pixels.data();
}

// For the page tests: the page clock reading (ms) at which the show, started at 0 ms, is at tick t.
EMSCRIPTEN_KEEPALIVE double tavir_test_ms_at_tick(int t) { return tavir::page_ms_at_tick(t); }

// For the measurements, as tavir-render bench counts them: the scenes of the show, and the
// mean microseconds of one frame pass and the copy to a surface over every tick of scene s.
EMSCRIPTEN_KEEPALIVE int tavir_scene_count() { return static_cast<int>(tavir::show_scenes().size()); }

EMSCRIPTEN_KEEPALIVE const char* tavir_scene_name(int s) { return tavir::show_scenes()[static_cast<size_t>(s)].name; }

EMSCRIPTEN_KEEPALIVE double tavir_measure_scene(int s) {
    const tavir::Scene& scene = tavir::show_scenes()[static_cast<size_t>(s)];
    tavir::ShowState& state = test_state();
    static tavir::Frame surface;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t t = scene.first_tick; t <= scene.last_tick; ++t) {
        tavir::render_pass(state, t);
        std::memcpy(surface.pixels.data(), state.output_frame.pixels.data(), sizeof surface.pixels);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (scene.last_tick - scene.first_tick + 1);
}

}  // extern "C"
