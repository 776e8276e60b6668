#include <array>
#include <cmath>

#include "layers.hpp"
#include "script.hpp"
#include "timing.hpp"
#include "core/assets/assets.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

// The lens paths' rates, each one product with the angle unit rounded to double.
constexpr double r1 = angle_unit * 0.8;
constexpr double r2 = angle_unit * 0.4;
constexpr double r3 = angle_unit * 0.3;
constexpr double r4 = angle_unit * 0.6;
constexpr double r5 = angle_unit;

constexpr std::array<ScriptRow, 3> rows{{
    // Lenses: all three read the untouched scene, so none magnifies another.
    {15062, 16299, [](ScriptContext& c, int32_t t) {
         for (const LensCentre& centre : lens_centres(t)) c.paint.lens(centre.cx, centre.cy);
     }},
    // Greetings: amplitude exactly 12 darkens the band behind the line.
    {9538, 14700, [](ScriptContext& c, int32_t t) {
         c.paint.wave_text(greetings_text.data(), greetings_x(t), 173, to_float(t), 12.0f);
     }},
    // Credits, on the black frame after the main sequence.
    {16954, 25099, [](ScriptContext& c, int32_t t) { c.paint.credits(c.images->title_picture, credits_y(t)); }},
}};

}  // namespace

std::array<LensCentre, 3> lens_centres(int32_t t) {
    const double T = static_cast<double>(t);
    // t + 40 and t + 70 are formed in integers, then converted.
    const double t40 = static_cast<double>(t + 40);
    const double t70 = static_cast<double>(t + 70);
    const double P = 30 * std::cos(r1 * T);
    const double Q = std::sin(r2 * T);
    const double W = std::cos(r3 * T);
    return {{
        {trunc_i32((std::sin(r3 * T) + W) * 60 + 160), trunc_i32((P + 100) - Q * 30)},
        {trunc_i32((std::cos(r3 * t40) + std::sin(r4 * T)) * 60 + 160), trunc_i32((std::sin(r1 * t70) * 30 + 100) - P)},
        {trunc_i32((std::sin(r5 * T) + W) * 60 + 160), trunc_i32((Q * 33 + 100) - std::cos(r2 * T) * 33)},
    }};
}

int32_t greetings_x(int32_t t) { return trunc_i32(ramp(-5280, 5162, 320, 9538, t)); }

int32_t credits_y(int32_t t) { return trunc_i32(ramp(-1800, 8146, 280, 16954, t)); }

std::span<const ScriptRow> overlay_script() { return rows; }

void draw_overlay_layer(Frame& target, const Frame& source, const ShowImages& images, int32_t ticks) {
    FramePainter painter(target, &source);
    ScriptContext context{painter, &images};
    run_script(rows, context, ticks);
}

}  // namespace tavir
