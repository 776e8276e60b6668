// Blitters, wave text and the dot-grid wipe at the show's typical arguments.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/dot_grid.hpp"
#include "core/raster/font.hpp"
#include "show_state_once.hpp"

namespace {

using namespace tavir;

// The state behind this is a function-local static, built on the first call and kept until exit,
// so the reference stays valid for every benchmark.
const ShowImages& images() { return show_state_once().images; }

void BM_TitlePicture(benchmark::State& state) {
    // Allocated before the loop and reused, so no pass times the allocation of 320x200 four-byte
    // pixels (256,000 bytes).
    auto frame = std::make_unique<Frame>();
    const int32_t w = static_cast<int32_t>(state.range(0));
    const int32_t h = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        draw_scaled_image(*frame, images().title_picture.data(), 160, 100, title_width, title_height, w, h);
        // Makes the compiler assume memory is read here, so a pass's pixel writes cannot be
        // dropped as dead.
        benchmark::ClobberMemory();
    }
}
// The picture's own 249x160, a slight enlargement, and a 3-row strip whose 642 columns overrun the
// 320-wide frame.
BENCHMARK(BM_TitlePicture)->Args({249, 160})->Args({255, 166})->Args({642, 3});

// The lattice draws 125 reflections and 125 balls a frame.
void BM_Sprites250(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        // x runs from 40 to 288, so the 19-pixel sprites overlap their neighbours yet stay clear
        // of the frame's sides.
        for (int n = 0; n < 125; ++n) draw_sprite(*frame, reflection_sprite.data(), 40 + 2 * n, 180);
        for (int n = 0; n < 125; ++n) draw_sprite(*frame, ball_sprite.data(), 40 + 2 * n, 60 + n / 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Sprites250);

void BM_Gradient(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        draw_gradient(*frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Gradient);

void BM_Logo(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        draw_logo(*frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Logo);

void BM_Greetings(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        // Starting at x = -1000 puts the text's beginning far left of the frame; the last two
        // arguments are zero for flat lines.
        draw_wave_text(*frame, greetings_text.data(), -1000, 173, 12000.0f, 12.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Greetings);

// Progress in thousandths: discs apart, overlapping, and the full cover.
void BM_DotGrid(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    // Benchmark arguments are integers; the float division turns 450 into 0.45 instead of
    // truncating to 0.
    const float progress = static_cast<float>(state.range(0)) / 1000.0f;
    for (auto _ : state) {
        draw_dot_grid(*frame, progress, wipe_black);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DotGrid)->Arg(150)->Arg(450)->Arg(550)->Arg(600);

}  // namespace
