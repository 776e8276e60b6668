// The show's icon, drawn by tools/art/draw_icon.py from the title art and
// built into the program, for the window and the setup dialog.
#pragma once

#include <cstdint>
#include <vector>

namespace tavir {

// Red, green, blue and alpha bytes, rows without gaps.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Empty (0 x 0) if the built-in picture cannot be decoded.
IconImage show_icon();

}  // namespace tavir
