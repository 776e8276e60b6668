// Starfield and ball lattice benchmarks, at ticks and arguments the show uses.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/effects/ball_lattice.hpp"
#include "core/effects/starfield.hpp"
#include "core/raster/frame.hpp"
#include "show_state_once.hpp"

namespace {

using namespace tavir;


// One opening frame's share: place every star for the tick, then plot them.
void BM_Starfield(benchmark::State& state) {
    show_state_once();
    auto frame = std::make_unique<Frame>();
    const auto tick = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        starfield_place(tick);
        starfield_draw(*frame);
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Starfield)->Arg(100)->Arg(2000)->Arg(4000);

enum class Stretch { origin_to_sphere, sphere_to_cube, cube_turning };

// The three stretches of the main sequence halfway through their ramps.
void BM_BallLattice(benchmark::State& state, Stretch stretch) {
    show_state_once();
    auto frame = std::make_unique<Frame>();
    const Point3 offset{0.0f, 0.0f, 300.0f};
    for (auto _ : state) {
        switch (stretch) {
            case Stretch::origin_to_sphere:
                draw_ball_lattice(*frame, 377, offset, 128, lattice_origin(), lattice_sphere());
                break;
            case Stretch::sphere_to_cube:
                draw_ball_lattice(*frame, 377, offset, 128, lattice_sphere(), lattice_cube());
                break;
            case Stretch::cube_turning:
                draw_ball_lattice(*frame, 127, offset, 127, lattice_cube(), lattice_cube());
                break;
        }
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_BallLattice, origin_to_sphere, Stretch::origin_to_sphere);
BENCHMARK_CAPTURE(BM_BallLattice, sphere_to_cube, Stretch::sphere_to_cube);
BENCHMARK_CAPTURE(BM_BallLattice, cube_turning, Stretch::cube_turning);

}  // namespace
