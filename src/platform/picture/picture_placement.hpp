// Where the show's picture goes in a window or on a screen, and how large a
// fresh window opens. Plain arithmetic on sizes, with no toolkit in it, so
// every platform's display can place the picture the same way.
#pragma once

#include "ports/window.hpp"

namespace tavir {

// The picture's rectangle in an output of output pixels, and how it is drawn
// there: copied nearest-neighbour at prescale_x by prescale_y (whole numbers),
// then, where that is not already w x h, filtered linearly to w x h. Square
// pixels come out at exactly the prescale whenever 1x fits.
struct Placement {
    int x, y, w, h;
    int prescale_x, prescale_y;
};

// Centred and as large as fits: square at the largest whole multiple (shrunk
// to fit, keeping its shape, in an output smaller than the picture); 4:3 the
// largest 4:3 rectangle, prescaled to the next whole multiple at or above it.
Placement place_picture(int width, int height, int output_w, int output_h, PictureShape shape);

// True when the placement needs the linear filter after its prescale.
bool needs_filter(const Placement& placement, int width, int height);

struct WindowSize {
    int w, h;
};

// A fresh window: the picture at the largest whole multiple (at least 1x)
// whose window fits in two thirds of the usable desktop each way.
WindowSize fresh_window_size(int width, int height, int usable_w, int usable_h, PictureShape shape);

}  // namespace tavir
