// The show's script as tables of rows, and the drawing calls those rows make.
//
// Each layer is a table of rows: an inclusive window of ticks and one step that
// computes its arguments from the tick and hands them to a Painter. The show
// paints into frames; tests hand in a recorder to read the arguments directly.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "show_state.hpp"
#include "core/effects/ball_lattice.hpp"
#include "core/effects/transform.hpp"
#include "core/raster/frame.hpp"

namespace tavir {

// The drawing operations the rows call, with the routines' own arguments minus
// the frames, which belong to the painter.
class Painter {
public:
    virtual ~Painter() = default;

    // starfield_place(ticks), then starfield_draw.
    virtual void starfield(int32_t ticks) = 0;
    virtual void logo() = 0;
    virtual void wave_text(const char* text, int32_t x, int32_t y, float phase, float amplitude) = 0;
    virtual void ball_lattice(int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                              const PointSet& to_points) = 0;
    virtual void scaled_image(const uint32_t* image, int32_t cx, int32_t cy, int32_t src_w, int32_t src_h,
                              int32_t dst_w, int32_t dst_h) = 0;
    virtual void rotozoom(const Texture64& texture, int32_t angle_index, float zoom) = 0;
    virtual void tunnel(const Texture64& texture, int32_t u_offset, int32_t v_offset) = 0;
    virtual void warped_tunnel(const Texture64& texture, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b,
                               int32_t u_offset, int32_t v_offset) = 0;
    virtual void dot_grid(float progress, uint32_t colour) = 0;
    // Reads the painter's source frame, writes its target.
    virtual void lens(int32_t cx, int32_t cy) = 0;
    virtual void credits(const TitlePicture& title_picture, int32_t y) = 0;
};

// The painter of the show: every call goes to its drawing routine, into target
// (the lenses read source, which must then be given and differ from target).
// A blank target holds no picture yet and stands for a cleared frame: a first
// routine that writes every word draws over it as is, any other first
// routine gets the clear before it.
class FramePainter final : public Painter {
public:
    enum class Target { drawn, blank };

    explicit FramePainter(Frame& target, const Frame* source = nullptr, Target state = Target::drawn)
        : target_(target), source_(source), blank_(state == Target::blank) {}

    // In place: target holds a picture that is drawn over where it stands.
    // Before a routine writes part of a row, what of that part lies outside
    // the row's span in saved_spans is copied into saved and the span grown
    // to hold it, so saved holds the picture as it was within every span (the
    // lenses read it there), and target outside them is as it was.
    FramePainter(Frame& target, Frame& saved, SavedSpans& saved_spans)
        : target_(target), source_(&saved), saved_(&saved), saved_spans_(&saved_spans), blank_(false) {}

    // True while nothing has been drawn on a blank target, so it still needs its clear.
    bool blank() const { return blank_; }

    void starfield(int32_t ticks) override;
    void logo() override;
    void wave_text(const char* text, int32_t x, int32_t y, float phase, float amplitude) override;
    void ball_lattice(int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                      const PointSet& to_points) override;
    void scaled_image(const uint32_t* image, int32_t cx, int32_t cy, int32_t src_w, int32_t src_h, int32_t dst_w,
                      int32_t dst_h) override;
    void rotozoom(const Texture64& texture, int32_t angle_index, float zoom) override;
    void tunnel(const Texture64& texture, int32_t u_offset, int32_t v_offset) override;
    void warped_tunnel(const Texture64& texture, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b,
                       int32_t u_offset, int32_t v_offset) override;
    void dot_grid(float progress, uint32_t colour) override;
    void lens(int32_t cx, int32_t cy) override;
    void credits(const TitlePicture& title_picture, int32_t y) override;

private:
    // The next routine writes every word (fills) or not, and writes only
    // rows first..end-1 and columns left..right-1 (clipped to the frame); a
    // blank target is cleared before one that does not fill, an in-place
    // target saves that part.
    void before(bool fills, int64_t first = 0, int64_t end = frame_height, int64_t left = 0,
                int64_t right = frame_width);

    Frame& target_;
    const Frame* source_;
    Frame* saved_ = nullptr;
    SavedSpans* saved_spans_ = nullptr;
    bool blank_;
};

// What a row's step sees: where to draw, and the pictures it may name (the
// opening names none and passes null).
struct ScriptContext {
    Painter& paint;
    const ShowImages* images;
};

// One row: every tick from first to last inclusive runs step.
struct ScriptRow {
    int32_t first;
    int32_t last;
    void (*step)(ScriptContext& context, int32_t t);
};

// Runs, in table order, every row whose window holds t.
void run_script(std::span<const ScriptRow> rows, ScriptContext& context, int32_t t);

// The three scripts; draw_*_layer run them through a FramePainter.
std::span<const ScriptRow> opening_script();
std::span<const ScriptRow> main_script();
std::span<const ScriptRow> overlay_script();

// The arguments of the overlay's rows that are more than one ramp.
struct LensCentre {
    int32_t cx;
    int32_t cy;
};
std::array<LensCentre, 3> lens_centres(int32_t t);
int32_t greetings_x(int32_t t);
int32_t credits_y(int32_t t);

}  // namespace tavir
