// tavir-render bench: the time of every frame of the show, scene by scene,
// against the pass's floor (its three full-frame memory operations) measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/show_buffers.hpp"
#include "commands.hpp"
#include "frame_io.hpp"
#include "show_scenes.hpp"

namespace tavir::render {
namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The clear, the copy to output_frame and the copy to the surface; the median
// of many runs, so a stray interruption does not move it.
double measure_floor(ShowBuffers& buffers, Frame& surface) {
    std::vector<double> runs;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        std::memset(buffers.scene_frame.pixels.data(), 0, sizeof buffers.scene_frame.pixels);
        std::memcpy(buffers.output_frame.pixels.data(), buffers.scene_frame.pixels.data(), sizeof surface.pixels);
        std::memcpy(surface.pixels.data(), buffers.output_frame.pixels.data(), sizeof surface.pixels);
        asm volatile("" : : "r"(surface.pixels.data()) : "memory");
        runs.push_back(microseconds(Clock::now() - start));
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int bench_command(int argc, char**) {
    if (argc != 0) return usage();
    const auto buffers = prepare_show();
    auto surface = std::make_unique<Frame>();

    const double floor_before = measure_floor(*buffers, *surface);
    struct Figures {
        double total = 0;
        double worst = 0;
        int frames = 0;
    };
    std::vector<Figures> figures(std::size(show_scenes));
    double show_total = 0;
    int show_frames = 0;
    for (size_t s = 0; s < std::size(show_scenes); ++s) {
        for (int32_t t = show_scenes[s].first_tick; t <= show_scenes[s].last_tick; ++t) {
            const auto start = Clock::now();
            render_pass(*buffers, t);
            std::memcpy(surface->pixels.data(), buffers->output_frame.pixels.data(), sizeof surface->pixels);
            asm volatile("" : : "r"(surface->pixels.data()) : "memory");
            const double us = microseconds(Clock::now() - start);
            figures[s].total += us;
            figures[s].worst = std::max(figures[s].worst, us);
            ++figures[s].frames;
        }
        show_total += figures[s].total;
        show_frames += figures[s].frames;
    }
    const double floor_us = std::min(floor_before, measure_floor(*buffers, *surface));

    std::printf("floor (clear + two copies): %.1f us/frame\n", floor_us);
    std::printf("%-16s %7s %10s %10s %8s %8s\n", "scene", "frames", "mean us", "worst us", "mean x", "worst x");
    size_t worst_scene = 0;
    for (size_t s = 0; s < figures.size(); ++s) {
        const double mean = figures[s].total / figures[s].frames;
        std::printf("%-16s %7d %10.1f %10.1f %8.2f %8.2f\n", show_scenes[s].name, figures[s].frames, mean,
                    figures[s].worst, mean / floor_us, figures[s].worst / floor_us);
        const double worst_mean = figures[worst_scene].total / figures[worst_scene].frames;
        if (mean > worst_mean) worst_scene = s;
    }
    const double show_mean = show_total / show_frames;
    const double worst_mean = figures[worst_scene].total / figures[worst_scene].frames;
    std::printf("show mean: %.1f us/frame = %.2f x floor; worst scene %s: %.2f x floor\n", show_mean,
                show_mean / floor_us, show_scenes[worst_scene].name, worst_mean / floor_us);
    return 0;
}

}  // namespace tavir::render
