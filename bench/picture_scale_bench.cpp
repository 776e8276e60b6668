// The software scaler at the three sizes a 1080p desktop shows the picture:
// the 3x window, square full screen (5x) and 4:3 full screen (prescaled 5x6
// and filtered to 1440x1080), into a target the size of the screen: a whole
// picture, and the show's own pictures one after another as a window gets
// them at 60 a second, compared and drawn where they changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/picture/picture_scale.hpp"
#include "core/raster/kept_picture.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"

namespace {

void scale_into_screen(benchmark::State& state, tavir::Placement placement) {
    constexpr int width = 320;
    constexpr int height = 200;
    constexpr int screen_w = 1920;
    constexpr int screen_h = 1080;
    std::vector<uint32_t> picture(width * height);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    std::vector<uint32_t> screen(static_cast<size_t>(screen_w) * screen_h);
    tavir::PictureScaler scaler;
    for (auto _ : state) {
        scaler.draw(picture.data(), width, height, screen.data(), screen_w, placement);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{placement.w} * placement.h * 4);
}

void BM_PictureScaleWindow(benchmark::State& state) { scale_into_screen(state, {0, 0, 960, 600, 3, 3}); }
void BM_PictureScaleSquare(benchmark::State& state) { scale_into_screen(state, {160, 40, 1600, 1000, 5, 5}); }
void BM_PictureScaleFourByThree(benchmark::State& state) { scale_into_screen(state, {240, 0, 1440, 1080, 5, 6}); }
BENCHMARK(BM_PictureScaleWindow);
BENCHMARK(BM_PictureScaleSquare);
BENCHMARK(BM_PictureScaleFourByThree);

// 120 pictures from first_tick on, 100 ticks a second shown at 60 a second.
const std::vector<std::vector<uint32_t>>& show_pictures(int first_tick) {
    static std::vector<std::pair<int, std::vector<std::vector<uint32_t>>>> made;
    for (const auto& [tick, pictures] : made) {
        if (tick == first_tick) return pictures;
    }
    const auto state = std::make_unique<tavir::ShowState>();
    std::vector<std::vector<uint32_t>> pictures;
    for (int i = 0; i < 120; ++i) {
        tavir::render_pass(*state, first_tick + i * 5 / 3);
        pictures.emplace_back(state->output_frame().pixels.begin(), state->output_frame().pixels.end());
    }
    made.emplace_back(first_tick, std::move(pictures));
    return made.back().second;
}

void show_into_screen(benchmark::State& state, tavir::Placement placement, int first_tick) {
    const std::vector<std::vector<uint32_t>>& pictures = show_pictures(first_tick);
    std::vector<uint32_t> screen(static_cast<size_t>(1920) * 1080);
    tavir::PictureScaler scaler;
    tavir::KeptPicture kept;
    size_t next = 0;
    for (auto _ : state) {
        kept.take(pictures[next].data(), 320, 200);
        scaler.draw(pictures[next].data(), 320, 200, screen.data(), 1920, placement, &kept);
        kept.settle();
        next = (next + 1) % pictures.size();
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

// The stars and the logo (from 3 s, as bench/desktop_cpu.sh measures), and
// the rotozoomer, which changes every pixel.
BENCHMARK_CAPTURE(show_into_screen, window_stars, tavir::Placement{0, 0, 960, 600, 3, 3}, 300);
BENCHMARK_CAPTURE(show_into_screen, square_stars, tavir::Placement{160, 40, 1600, 1000, 5, 5}, 300);
BENCHMARK_CAPTURE(show_into_screen, four_by_three_stars, tavir::Placement{240, 0, 1440, 1080, 5, 6}, 300);
BENCHMARK_CAPTURE(show_into_screen, window_rotozoomer, tavir::Placement{0, 0, 960, 600, 3, 3}, 9000);
BENCHMARK_CAPTURE(show_into_screen, four_by_three_rotozoomer, tavir::Placement{240, 0, 1440, 1080, 5, 6}, 9000);

}  // namespace
