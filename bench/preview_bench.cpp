// The timeline's preview: the frame at a hovered tick drawn by a second state
// of the show and halved, at the heaviest scenes `tavir-render bench` names
// (lenses at 16265, the balls under the title, the rotozoomer); the second
// state's start-up, paid once when player mode starts; and the overlay drawn
// with the preview into a 960x600 window and a 1080p screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "loop/frame_preview.hpp"
#include "platform/picture/player_overlay.hpp"
#include "core/show/show_state.hpp"

namespace {

// Two ticks a frame apart, taken in turn, so every call draws.
void BM_PreviewAt(benchmark::State& state) {
    tavir::FramePreview preview;
    const auto tick = static_cast<tavir::Ticks>(state.range(0));
    preview.at(tick + 1);
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(preview.at(tick + (odd ? 1 : 0)));
        odd = !odd;
    }
}
BENCHMARK(BM_PreviewAt)->Arg(16265)->Arg(5500)->Arg(9500)->Unit(benchmark::kMicrosecond);

void BM_PreviewStateStartUp(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<tavir::ShowState>());
}
BENCHMARK(BM_PreviewStateStartUp)->Unit(benchmark::kMillisecond);

void BM_OverlayWithPreview(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    tavir::FramePreview preview;
    tavir::TimelineView view;
    view.tick = 5826;
    view.shown = true;
    view.hover = 12550;
    view.preview = preview.at(12550);
    const tavir::Placement p = tavir::place_picture(320, 200, w, h, tavir::PictureShape::square);
    const tavir::PlayerOverlay overlay = tavir::player_overlay(w, h, p, view);
    std::vector<uint32_t> target(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        tavir::draw_overlay_ink(tavir::Canvas{target.data(), w, {0, 0, w, h}}, overlay, view);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OverlayWithPreview)->Args({960, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
