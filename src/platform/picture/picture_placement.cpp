/*
 * Computes the picture's rectangle and whole-number prescale for an output, tells whether a linear
 * filter must follow, and picks a fresh window's size. Products that could outgrow int are mostly
 * taken in 64 bits, and divisions round down unless ceil_div is used.
 */
#include "picture_placement.hpp"

#include <algorithm>
#include <cstdint>

namespace tavir {
namespace {

// The height a picture of this width has in the 4:3 shape.
int four_by_three_height(int width) { return static_cast<int>(int64_t{width} * 3 / 4); }

int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

Placement place_picture(int width, int height, int output_w, int output_h, PictureShape shape) {
    Placement p{0, 0, output_w, output_h, 1, 1};
    // An empty picture or output gets the whole output at prescale 1, which also keeps zero out of
    // the divisions below.
    if (width <= 0 || height <= 0 || output_w <= 0 || output_h <= 0) return p;
    if (shape == PictureShape::square) {
        const int k = std::min(output_w / width, output_h / height);
        if (k >= 1) {
            p.w = width * k;
            p.h = height * k;
            p.prescale_x = p.prescale_y = k;
        } else if (int64_t{output_w} * height <= int64_t{output_h} * width) {
            // Width is the tighter side: 320x200 in 300x300 becomes 300x187. The prescale stays 1,
            // so needs_filter is true.
            p.h = static_cast<int>(int64_t{output_w} * height / width);
        } else {
            p.w = static_cast<int>(int64_t{output_h} * width / height);
        }
    } else {
        if (int64_t{output_w} * 3 >= int64_t{output_h} * 4) {
            // The output is at least as wide as 4:3: 1920x1080 gives a width of 1440, centred at x
            // = 240.
            p.w = static_cast<int>(int64_t{output_h} * 4 / 3);
        } else {
            p.h = four_by_three_height(output_w);
        }
        // Rounded up so the filter only ever shrinks: 320x200 at 1440x1080 is prescaled 5 by 6 to
        // 1600x1200. The floor of 1 matters when an output one pixel wide gives a height of 0.
        p.prescale_x = std::max(1, ceil_div(p.w, width));
        p.prescale_y = std::max(1, ceil_div(p.h, height));
    }
    p.x = (output_w - p.w) / 2;
    p.y = (output_h - p.h) / 2;
    return p;
}

bool needs_filter(const Placement& placement, int width, int height) {
    return placement.w != width * placement.prescale_x || placement.h != height * placement.prescale_y;
}

WindowSize fresh_window_size(int width, int height, int usable_w, int usable_h, PictureShape shape) {
    const auto size_at = [&](int k) {
        const int w = width * k;
        return WindowSize{w, shape == PictureShape::square ? height * k : four_by_three_height(w)};
    };
    int k = 1;
    // With a width of 0 in 4:3 the size would never grow, and the loop could run without end.
    if (width <= 0 || height <= 0) return size_at(k);
    for (;;) {
        const WindowSize next = size_at(k + 1);
        // For square 320x200 on a 1920x1080 desktop, 3x (960x600) fits, but 4x is 800 high, over
        // the 720 allowed, so k stays 3.
        if (int64_t{next.w} * 3 > int64_t{usable_w} * 2 || int64_t{next.h} * 3 > int64_t{usable_h} * 2) break;
        ++k;
    }
    return size_at(k);
}

}  // namespace tavir
