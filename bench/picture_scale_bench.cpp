// The software scaler at the three sizes a 1080p desktop shows the picture:
// the 3x window, square full screen (5x) and 4:3 full screen (prescaled 5x6
// and filtered to 1440x1080), into a target the size of the screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "picture_scale.hpp"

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

}  // namespace
