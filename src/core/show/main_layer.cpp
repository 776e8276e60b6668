#include <algorithm>
#include <array>

#include "layers.hpp"
#include "script.hpp"
#include "timing.hpp"
#include "core/effects/ball_lattice.hpp"
#include "core/raster/dot_grid.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

// Moves the lattice away from the viewer.
constexpr Point3 lattice_offset{0.0f, 0.0f, 300.0f};

// Each argument is written in the form it must be evaluated in: trunc_i32 and
// to_float are the only roundings, in the order they appear.
constexpr std::array<ScriptRow, 14> rows{{
    // 1: the lattice grows from one point into the sphere.
    {4240, 6358, [](ScriptContext& c, int32_t t) {
         c.paint.ball_lattice(trunc_i32(ramp(755, 2119, 0, 4240, t)), lattice_offset,
                              trunc_i32(ramp(255, 2119, 0, 4240, t)), lattice_origin(), lattice_sphere());
     }},
    // 2: the title zooms in; the width passes through a float, the height does not.
    {4240, 4299, [](ScriptContext& c, int32_t t) {
         c.paint.scaled_image(c.images->title_picture.data(), 160, 100, 249, 160,
                              trunc_i32(to_float(ramp(-400, 60, 649, 4240, t))), trunc_i32(ramp(168, 60, 1, 4240, t)));
     }},
    // 3: the title at its own size.
    {4300, 6289, [](ScriptContext& c, int32_t) {
         c.paint.scaled_image(c.images->title_picture.data(), 160, 100, 249, 160, 249, 160);
     }},
    // 4: the title collapses into a line.
    {6290, 6349, [](ScriptContext& c, int32_t t) {
         c.paint.scaled_image(c.images->title_picture.data(), 160, 100, 249, 160,
                              trunc_i32(to_float(ramp(400, 60, 249, 6290, t))), trunc_i32(ramp(-168, 60, 169, 6290, t)));
     }},
    // 5: the sphere morphs towards the cube while turning back.
    {6359, 7418, [](ScriptContext& c, int32_t t) {
         c.paint.ball_lattice(trunc_i32(ramp(-755, 1060, 755, 6359, t)), lattice_offset,
                              trunc_i32(ramp(255, 1060, 0, 6359, t)), lattice_sphere(), lattice_cube());
     }},
    // 6: the cube only turns; its two sets are the same, so the blend shows nothing.
    {7419, 8475, [](ScriptContext& c, int32_t t) {
         c.paint.ball_lattice(trunc_i32(ramp(255, 1057, 0, 7419, t)), lattice_offset,
                              trunc_i32(ramp(255, 1057, 0, 7419, t)), lattice_cube(), lattice_cube());
     }},
    // 7: five turns while zooming out from a hundredfold enlargement.
    {8476, 10594, [](ScriptContext& c, int32_t t) {
         c.paint.rotozoom(c.images->texture_a, trunc_i32(ramp(1280, 2119, 0, 8476, t)),
                          to_float(ramp(3, 2119, 0.01, 8476, t)));
     }},
    // 8: and back, almost one turn.
    {10595, 10679, [](ScriptContext& c, int32_t t) {
         c.paint.rotozoom(c.images->texture_a, trunc_i32(ramp(-256, 85, 1280, 10595, t)),
                          to_float(ramp(-3, 85, 3.01, 10595, t)));
     }},
    // 9: the tunnel; only the u offset passes through a float.
    {10680, 12712, [](ScriptContext& c, int32_t t) {
         c.paint.tunnel(c.images->texture_b, trunc_i32(to_float(ramp(1024, 2033, 0, 10680, t))),
                        trunc_i32(ramp(1024, 2033, 0, 10680, t)));
     }},
    // 10: the tunnel of texture B warped for this tick; both offsets pass through a float.
    {12713, 14831, [](ScriptContext& c, int32_t t) {
         c.paint.warped_tunnel(c.images->texture_b, 40.0f, 30.0f, t >> 2, t >> 3,
                               trunc_i32(to_float(ramp(1024, 2119, 0, 12713, t))),
                               trunc_i32(to_float(ramp(1024, 2119, 0, 12713, t))));
     }},
    // 11: black wipe over the warped tunnel.
    {14701, 14831, [](ScriptContext& c, int32_t t) {
         c.paint.dot_grid(to_float(ramp(0.6, 132, 0, 14700, t)), wipe_black);
     }},
    // 12: white wipe over the empty frame.
    {14832, 15061, [](ScriptContext& c, int32_t t) {
         c.paint.dot_grid(to_float(ramp(0.6, 230, 0, 14832, t)), wipe_white);
     }},
    // 13: the second rotozoomer; the zoom stops at the texture's own size.
    {15062, 16393, [](ScriptContext& c, int32_t t) {
         c.paint.rotozoom(c.images->texture_b, trunc_i32(ramp(-256, 1332, 1280, 15062, t)),
                          std::max(1.0f, to_float(ramp(-3, 1332, 3.01, 15062, t))));
     }},
    // 14: black wipe over it.
    {16201, 16393, [](ScriptContext& c, int32_t t) {
         c.paint.dot_grid(to_float(ramp(0.6, 194, 0, 16200, t)), wipe_black);
     }},
}};

}  // namespace

std::span<const ScriptRow> main_script() { return rows; }

void draw_main_layer(Frame& frame, const ShowImages& images, int32_t ticks) {
    FramePainter painter(frame);
    ScriptContext context{painter, &images};
    run_script(rows, context, ticks);
}

}  // namespace tavir
