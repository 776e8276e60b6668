// The show's window on the page's canvas: the picture drawn sharply, a key or a tap as a key.
#pragma once

#include "ports/window.hpp"

namespace tavir {

// The picture is placed as on the desktop (place_picture: square pixels at the largest whole
// multiple that fits, or the 4:3 shape through a whole-pixel prescale and a linear filter), in
// the browser window or full screen. A fresh key press, a click or a tap on the picture come
// out as a key; leaving full screen as a close request. present() shows the picture and
// returns at the browser's next animation frame.
// The page has one canvas, and this is its window.
Window& page_canvas_window();

}  // namespace tavir
