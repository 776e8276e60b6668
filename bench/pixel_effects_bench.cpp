// Rotozoomer, tunnel, warp, lens and credits benchmarks.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/effects/lens.hpp"
#include "core/effects/rotozoom.hpp"
#include "core/effects/scrollers.hpp"
#include "core/effects/sine_tables.hpp"
#include "core/effects/tunnel.hpp"
#include "core/raster/frame.hpp"
#include "core/raster/numbers.hpp"
#include "show_state_once.hpp"

namespace {

using namespace tavir;

std::unique_ptr<Texture64> pattern_texture() {
    auto texture = std::make_unique<Texture64>();
    for (int k = 0; k < texture_size * texture_size; ++k) texture->texels[k] = static_cast<uint32_t>(k) * 2654435761u;
    return texture;
}

std::unique_ptr<Frame> pattern_frame() {
    auto frame = std::make_unique<Frame>();
    for (int k = 0; k < frame_pixels; ++k) frame->pixels[k] = static_cast<uint32_t>(k) * 40503u;
    return frame;
}

// The plain rotozoomer anyone would write first, as the peer ours is measured
// against: the same steps and texel choice, one running sum per axis, and the
// texel word stored whole (one load and one store a pixel, fourth byte included).
void naive_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom) {
    const int32_t a = angle_index & 255;
    const auto dv = static_cast<uint32_t>(trunc_i32(sine_table()[a] * static_cast<double>(zoom)));
    const auto du = static_cast<uint32_t>(trunc_i32(cosine_table()[a] * static_cast<double>(zoom)));
    uint32_t* out = frame.pixels.data();
    for (int y = 0; y < frame_height; ++y) {
        const auto dy = static_cast<uint32_t>(y - 100);
        uint32_t v = 0u - 160u * dv + dy * du;
        uint32_t u = 0u - 160u * du - dy * dv;
        for (int x = 0; x < frame_width; ++x) {
            *out++ = texture.texels[((v >> 16) & 63u) * texture_size + ((u >> 16) & 63u)];
            v += dv;
            u += du;
        }
    }
}

using RotozoomRoutine = void (*)(Frame&, const Texture64&, int32_t, float);

// Into a frame with non-zero fourth bytes, as the tests use; ns_px is the time per frame pixel.
void BM_Rotozoom(benchmark::State& state, RotozoomRoutine routine, float zoom) {
    show_state_once();
    auto texture = pattern_texture();
    auto frame = pattern_frame();
    for (auto _ : state) {
        routine(*frame, *texture, 37, zoom);
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_px"] = benchmark::Counter(frame_pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
// Ours keeps every fourth byte; the naive peer overwrites it.
BENCHMARK_CAPTURE(BM_Rotozoom, ours_zoom_0_01, draw_rotozoom, 0.01f);
BENCHMARK_CAPTURE(BM_Rotozoom, ours_zoom_1, draw_rotozoom, 1.0f);
BENCHMARK_CAPTURE(BM_Rotozoom, ours_zoom_3, draw_rotozoom, 3.0f);
BENCHMARK_CAPTURE(BM_Rotozoom, naive_zoom_0_01, naive_rotozoom, 0.01f);
BENCHMARK_CAPTURE(BM_Rotozoom, naive_zoom_1, naive_rotozoom, 1.0f);
BENCHMARK_CAPTURE(BM_Rotozoom, naive_zoom_3, naive_rotozoom, 3.0f);

void BM_Tunnel(benchmark::State& state) {
    show_state_once();
    auto texture = pattern_texture();
    auto frame = pattern_frame();
    for (auto _ : state) {
        draw_tunnel(*frame, *texture, 21, 43);
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Tunnel);

void BM_WarpTexture(benchmark::State& state) {
    show_state_once();
    auto texture = pattern_texture();
    auto warped = std::make_unique<Texture64>();
    for (auto _ : state) {
        warp_texture(*warped, *texture, 40.0f, 30.0f, 12345 >> 2, 12345 >> 3);
        benchmark::DoNotOptimize(warped->texels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WarpTexture);

// The warped tunnel's whole draw: the warp with the offsets folded in, then the frame.
void BM_WarpedTunnel(benchmark::State& state) {
    show_state_once();
    auto texture = pattern_texture();
    auto frame = pattern_frame();
    for (auto _ : state) {
        draw_warped_tunnel(*frame, *texture, 40.0f, 30.0f, 12345 >> 2, 12345 >> 3, 21, 43);
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WarpedTunnel);

void BM_Lens(benchmark::State& state) {
    show_state_once();
    auto source = pattern_frame();
    auto target = pattern_frame();
    const auto cx = static_cast<int32_t>(state.range(0));
    const auto cy = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        draw_lens(*target, *source, cx, cy);
        benchmark::DoNotOptimize(target->pixels.data());
        benchmark::ClobberMemory();
    }
}
// Wholly inside, clipped at the left edge, off the frame.
BENCHMARK(BM_Lens)->Args({160, 100})->Args({10, 100})->Args({-100, 100});

// Three lenses a frame, as the overlay draws them; one of them clipped at the edge.
void BM_ThreeLenses(benchmark::State& state) {
    show_state_once();
    auto source = pattern_frame();
    auto target = pattern_frame();
    for (auto _ : state) {
        draw_lens(*target, *source, 100, 80);
        draw_lens(*target, *source, 220, 130);
        draw_lens(*target, *source, 300, 20);
        benchmark::DoNotOptimize(target->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThreeLenses);

void BM_CreditsScroller(benchmark::State& state) {
    show_state_once();
    auto title = std::make_unique<TitlePicture>();
    for (int k = 0; k < title_width * title_height; ++k) (*title)[k] = k % 5 == 0 ? 0x0000FF00u : static_cast<uint32_t>(k) * 40503u;
    auto frame = pattern_frame();
    const auto y = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        draw_credits_scroller(*frame, *title, y);
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CreditsScroller)->Arg(280)->Arg(100)->Arg(-1000);

}  // namespace
