#include "show/script.hpp"

#include "effects/lens.hpp"
#include "effects/rotozoom.hpp"
#include "effects/scrollers.hpp"
#include "effects/starfield.hpp"
#include "effects/tunnel.hpp"
#include "raster/blit.hpp"
#include "raster/dot_grid.hpp"
#include "raster/font.hpp"

namespace tavir {

void run_script(std::span<const ScriptRow> rows, ScriptContext& context, int32_t t) {
    for (const ScriptRow& row : rows) {
        if (row.first <= t && t <= row.last) row.step(context, t);
    }
}

void FramePainter::before(bool fills) {
    if (state_ == Target::blank && !fills) target_.pixels.fill(0);
    if (state_ == Target::source_copy && source_ != nullptr) target_ = *source_;
    state_ = Target::drawn;
}

void FramePainter::starfield(int32_t ticks) {
    before(false);
    starfield_place(ticks);
    starfield_draw(target_);
}

void FramePainter::logo() {
    before(false);
    draw_logo(target_);
}

void FramePainter::wave_text(const char* text, int32_t x, int32_t y, float phase, float amplitude) {
    before(false);
    draw_wave_text(target_, text, x, y, phase, amplitude);
}

void FramePainter::ball_lattice(int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                                const PointSet& to_points) {
    if (state_ == Target::blank) {
        before(true);
        fill_ball_lattice(target_, angle, offset, blend, from_points, to_points);
        return;
    }
    before(false);
    draw_ball_lattice(target_, angle, offset, blend, from_points, to_points);
}

void FramePainter::scaled_image(const uint32_t* image, int32_t cx, int32_t cy, int32_t src_w, int32_t src_h,
                                int32_t dst_w, int32_t dst_h) {
    before(false);
    draw_scaled_image(target_, image, cx, cy, src_w, src_h, dst_w, dst_h);
}

void FramePainter::rotozoom(const Texture64& texture, int32_t angle_index, float zoom) {
    if (state_ == Target::blank) {
        before(true);
        fill_rotozoom(target_, texture, angle_index, zoom);
        return;
    }
    before(false);
    draw_rotozoom(target_, texture, angle_index, zoom);
}

// The tunnels write every word whole, so a blank target needs no clear; the
// lattice's floor and the rotozoomer have whole-word forms for one.
void FramePainter::tunnel(const Texture64& texture, int32_t u_offset, int32_t v_offset) {
    before(true);
    draw_tunnel(target_, texture, u_offset, v_offset);
}

void FramePainter::warped_tunnel(const Texture64& texture, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b,
                                 int32_t u_offset, int32_t v_offset) {
    before(true);
    draw_warped_tunnel(target_, texture, amp_x, amp_y, phase_a, phase_b, u_offset, v_offset);
}

void FramePainter::dot_grid(float progress, uint32_t colour) {
    before(false);
    draw_dot_grid(target_, progress, colour);
}

void FramePainter::lens(int32_t cx, int32_t cy) {
    // Only the overlay draws lenses, and it always names its source.
    before(false);
    if (source_ != nullptr) draw_lens(target_, *source_, cx, cy);
}

void FramePainter::credits(const TitlePicture& title_picture, int32_t y) {
    before(false);
    draw_credits_scroller(target_, title_picture, y);
}

}  // namespace tavir
