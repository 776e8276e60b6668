// tavir-render bench: the time of every frame of the show, scene by scene,
// against the pass's floor (its three full-frame memory operations) timed beside each tick.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"
#include "commands.hpp"
#include "frame_io.hpp"

namespace tavir::render {
namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The floor: the clear of the scene, its copy to a second frame and the copy
// to the surface. The pass never reads what its frames held before a tick,
// so the floor may run between ticks on the pass's own frames.
double time_floor(ShowState& state, Frame& surface) {
    const auto start = Clock::now();
    std::memset(state.scene_work.pixels.data(), 0, sizeof state.scene_work.pixels);
    std::memcpy(state.overlay_work.pixels.data(), state.scene_work.pixels.data(), sizeof surface.pixels);
    std::memcpy(surface.pixels.data(), state.overlay_work.pixels.data(), sizeof surface.pixels);
    asm volatile("" : : "r"(surface.pixels.data()) : "memory");
    return microseconds(Clock::now() - start);
}

}  // namespace

int bench_command(int argc, char**) {
    if (argc != 0) return usage("bench takes no options");
    const auto state = std::make_unique<ShowState>();
    const std::span<const Scene> scenes = show_scenes();
    auto surface = std::make_unique<Frame>();

    // Every tick's time is its fastest of several sweeps of the show, so a
    // frame interrupted by the machine is not taken for a slow frame; the
    // floor is timed beside each tick and taken the same way. A shared
    // machine's speed drifts by tens of percent within seconds: a floor timed
    // apart, before and after the sweeps, moved the scenes' ratios by as much
    // (a show mean of 1.47-2.77x the floor over five runs of one binary).
    constexpr int sweeps = 9;
    struct Tick {
        int32_t t;
        size_t scene;
        double us;
        double floor_us;
    };
    std::vector<Tick> ticks;
    for (size_t s = 0; s < scenes.size(); ++s) {
        for (int32_t t = scenes[s].first_tick; t <= scenes[s].last_tick; ++t) ticks.push_back({t, s, 0, 0});
    }
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (Tick& tick : ticks) {
            const auto start = Clock::now();
            render_pass(*state, tick.t);
            std::memcpy(surface->pixels.data(), state->output_frame().pixels.data(), sizeof surface->pixels);
            asm volatile("" : : "r"(surface->pixels.data()) : "memory");
            const double us = microseconds(Clock::now() - start);
            const double floor_us = time_floor(*state, *surface);
            tick.us = sweep == 0 ? us : std::min(tick.us, us);
            tick.floor_us = sweep == 0 ? floor_us : std::min(tick.floor_us, floor_us);
        }
    }
    struct Figures {
        double total = 0;
        double worst = 0;
        int frames = 0;
    };
    std::vector<Figures> figures(scenes.size());
    double show_total = 0;
    const Tick* worst_tick = &ticks.front();
    for (const Tick& tick : ticks) {
        Figures& f = figures[tick.scene];
        f.total += tick.us;
        f.worst = std::max(f.worst, tick.us);
        ++f.frames;
        show_total += tick.us;
        if (tick.us > worst_tick->us) worst_tick = &tick;
    }
    const int show_frames = static_cast<int>(ticks.size());
    std::vector<double> floors;
    for (const Tick& tick : ticks) floors.push_back(tick.floor_us);
    std::nth_element(floors.begin(), floors.begin() + floors.size() / 2, floors.end());
    const double floor_us = floors[floors.size() / 2];

    std::printf("floor (clear + two copies): %.1f us/frame, timed beside every tick; each time the fastest of %d sweeps\n",
                floor_us, sweeps);
    std::printf("%-16s %7s %10s %10s %8s %8s\n", "scene", "frames", "mean us", "worst us", "mean x", "worst x");
    size_t worst_scene = 0;
    for (size_t s = 0; s < figures.size(); ++s) {
        const double mean = figures[s].total / figures[s].frames;
        std::printf("%-16s %7d %10.1f %10.1f %8.2f %8.2f\n", scenes[s].name, figures[s].frames, mean,
                    figures[s].worst, mean / floor_us, figures[s].worst / floor_us);
        const double worst_mean = figures[worst_scene].total / figures[worst_scene].frames;
        if (mean > worst_mean) worst_scene = s;
    }
    const double show_mean = show_total / show_frames;
    const double worst_mean = figures[worst_scene].total / figures[worst_scene].frames;
    std::printf("show mean: %.1f us/frame = %.2f x floor; worst scene %s: %.2f x floor\n", show_mean,
                show_mean / floor_us, scenes[worst_scene].name, worst_mean / floor_us);
    std::printf("worst frame: tick %d (%s), %.1f us = %.2f x floor\n", worst_tick->t, scenes[worst_tick->scene].name,
                worst_tick->us, worst_tick->us / floor_us);
    return 0;
}

}  // namespace tavir::render
