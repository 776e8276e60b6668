/*
 * Draws any tick's full frame in a show state of its own, then averages it down to half size. The
 * result of the last tick drawn is kept and given back when the same tick is asked for again. The
 * pointer handed out is to the object's own pixels, so a call for another tick overwrites them.
 */
#include "frame_preview.hpp"

#include "core/show/frame_pass.hpp"

namespace tavir {

// The halving reads rows 2y and 2y + 1 and columns 2x and 2x + 1, which stay inside the frame only
// at exactly twice the size.
static_assert(preview_width * 2 == frame_width && preview_height * 2 == frame_height);

void halve_frame(const Frame& frame, PreviewPixels& preview) {
    for (int y = 0; y < preview_height; ++y) {
        const uint32_t* top = frame.pixels.data() + static_cast<size_t>(2 * y) * frame_width;
        const uint32_t* bottom = top + frame_width;
        uint32_t* out = preview.data() + static_cast<size_t>(y) * preview_width;
        for (int x = 0; x < preview_width; ++x) {
            const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            uint32_t word = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // Each channel is summed on its own, at most 1020, so none carries into its
                // neighbour: 255, 255, 255 and 254 give 1019 / 4 = 254.
                const uint32_t sum = (a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) + (d >> shift & 0xFF);
                word |= (sum / 4) << shift;
            }
            out[x] = word;
        }
    }
}

FramePreview::FramePreview() = default;
FramePreview::~FramePreview() = default;

const uint32_t* FramePreview::at(Ticks tick) {
    if (drawn_ == tick) return pixels_.data();
    if (!state_) state_ = std::make_unique<ShowState>();
    render_pass(*state_, static_cast<int32_t>(tick));
    halve_frame(state_->output_frame(), pixels_);
    // Set last, so that if drawing throws, the remembered tick still matches the pixels kept.
    drawn_ = tick;
    return pixels_.data();
}

}  // namespace tavir
