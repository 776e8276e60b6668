// The floor every effect is measured against: the three full-frame memory
// operations of one pass (clear, copy to output_frame, copy to the surface).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/raster/frame.hpp"

namespace {

void BM_FramePassFloor(benchmark::State& state) {
    auto scene = std::make_unique<tavir::Frame>();
    auto output = std::make_unique<tavir::Frame>();
    auto surface = std::make_unique<tavir::Frame>();
    for (auto _ : state) {
        std::memset(scene->pixels.data(), 0, sizeof scene->pixels);
        benchmark::ClobberMemory();
        std::memcpy(output->pixels.data(), scene->pixels.data(), sizeof scene->pixels);
        benchmark::ClobberMemory();
        std::memcpy(surface->pixels.data(), output->pixels.data(), sizeof scene->pixels);
        benchmark::DoNotOptimize(surface->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramePassFloor);

}  // namespace
