#include "script.hpp"

#include <algorithm>
#include <cstring>

#include "core/effects/lens.hpp"
#include "core/effects/rotozoom.hpp"
#include "core/effects/scrollers.hpp"
#include "core/effects/starfield.hpp"
#include "core/effects/tunnel.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/dot_grid.hpp"
#include "core/raster/font.hpp"

namespace tavir {

void run_script(std::span<const ScriptRow> rows, ScriptContext& context, int32_t t) {
    for (const ScriptRow& row : rows) {
        if (row.first <= t && t <= row.last) row.step(context, t);
    }
}

void FramePainter::before(bool fills, int64_t first, int64_t end, int64_t left, int64_t right) {
    if (blank_ && !fills) target_.pixels.fill(0);
    blank_ = false;
    if (saved_ == nullptr) return;
    const int16_t x0 = static_cast<int16_t>(std::clamp<int64_t>(left, 0, frame_width));
    const int16_t x1 = static_cast<int16_t>(std::clamp<int64_t>(right, 0, frame_width));
    if (x0 >= x1) return;
    // Only the part of each row a routine may write: a lens saves 64 columns,
    // where saving its whole rows copied more than half the frame a lens frame.
    auto save = [this](int64_t y, int16_t from, int16_t to) {
        const int64_t k = y * frame_width + from;
        std::memcpy(saved_->pixels.data() + k, target_.pixels.data() + k, static_cast<size_t>(to - from) * sizeof(uint32_t));
    };
    for (int64_t y = std::max<int64_t>(first, 0); y < std::min<int64_t>(end, frame_height); ++y) {
        SavedSpan& span = (*saved_spans_)[static_cast<size_t>(y)];
        if (span.first >= span.end) {
            save(y, x0, x1);
            span = {x0, x1};
            continue;
        }
        // Between two parts lies only what was never drawn over, so the span
        // may grow over it.
        if (x0 < span.first) save(y, x0, span.first);
        if (x1 > span.end) save(y, span.end, x1);
        span = {std::min(span.first, x0), std::max(span.end, x1)};
    }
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
    const WaveTextRows rows = wave_text_rows(y, amplitude);
    before(false, rows.first, rows.end);
    draw_wave_text(target_, text, x, y, phase, amplitude);
}

void FramePainter::ball_lattice(int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                                const PointSet& to_points) {
    if (blank_) {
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
    if (blank_) {
        before(true);
        fill_rotozoom(target_, texture, angle_index, zoom);
        return;
    }
    before(false);
    draw_rotozoom(target_, texture, angle_index, zoom);
}

// The tunnels write every word whole, so a blank target needs no clear; the
// lattice's floor, the rotozoomer and the credits have whole-word forms for one.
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
    before(false, int64_t{cy} - lens_reach, int64_t{cy} + lens_reach, int64_t{cx} - lens_reach,
           int64_t{cx} + lens_reach);
    if (source_ != nullptr) draw_lens(target_, *source_, cx, cy);
}

void FramePainter::credits(const TitlePicture& title_picture, int32_t y) {
    if (blank_) {
        before(true);
        fill_credits_scroller(target_, title_picture, y);
        return;
    }
    before(false);
    draw_credits_scroller(target_, title_picture, y);
}

}  // namespace tavir
