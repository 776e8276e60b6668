// The closing credits scroller.
#pragma once

#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

// The title picture centred on row y, then the 67 credits lines below it.
void draw_credits_scroller(Frame& frame, const TitlePicture& title_picture, int32_t y);

// What draw_credits_scroller leaves on a cleared frame, whatever frame holds:
// the picture and the black around it written whole, so a pass needs no clear.
void fill_credits_scroller(Frame& frame, const TitlePicture& title_picture, int32_t y);

}  // namespace tavir
