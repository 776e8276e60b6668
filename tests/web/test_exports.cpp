// What the test page's build of the show adds to the page's: frames and clock readings for
// chosen ticks, and the time the frame pass takes scene by scene (bench/web).
#include <emscripten.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"

namespace {

// The tests' own start-up, built on first use.
tavir::ShowState& test_state() {
    static const std::unique_ptr<tavir::ShowState> state = std::make_unique<tavir::ShowState>();
    return *state;
}

}  // namespace

extern "C" {

// The output frame of tick t, 320 x 200 words 0x00RRGGBB.
EMSCRIPTEN_KEEPALIVE const uint32_t* tavir_test_frame(int t) {
    tavir::ShowState& state = test_state();
    tavir::render_pass(state, t);
    return state.output_frame().pixels.data();
}

// The page clock's reading (ms) at which a show started at 0 ms is in the middle of tick t.
EMSCRIPTEN_KEEPALIVE double tavir_test_ms_at_tick(int t) {
    const double counts_per_ms = static_cast<double>(tavir::counter_rate) / 1000.0;
    const double count = static_cast<double>(t) * static_cast<double>(tavir::counts_per_tick) + tavir::counts_per_tick / 2;
    return count / counts_per_ms;
}

// The scenes of the show, and the mean microseconds of one frame pass and the copy to a
// surface over every tick of scene s, as tavir-render bench counts them.
EMSCRIPTEN_KEEPALIVE int tavir_scene_count() { return static_cast<int>(tavir::show_scenes().size()); }

EMSCRIPTEN_KEEPALIVE const char* tavir_scene_name(int s) { return tavir::show_scenes()[static_cast<size_t>(s)].name; }

EMSCRIPTEN_KEEPALIVE double tavir_measure_scene(int s) {
    const tavir::Scene& scene = tavir::show_scenes()[static_cast<size_t>(s)];
    tavir::ShowState& state = test_state();
    static tavir::Frame surface;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t t = scene.first_tick; t <= scene.last_tick; ++t) {
        tavir::render_pass(state, t);
        std::memcpy(surface.pixels.data(), state.output_frame().pixels.data(), sizeof surface.pixels);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (scene.last_tick - scene.first_tick + 1);
}

}  // extern "C"
