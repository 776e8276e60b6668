// The show's window on Win32, presented with GDI. No <windows.h> here.
#pragma once

#include <memory>

#include "ports/window.hpp"

namespace tavir {

// Windowed: opened at the largest whole scale that fits two thirds of the
// desktop, resizable. Full screen: a borderless window over the whole primary
// monitor at its own resolution, no cursor. In both the picture is placed and
// scaled as on every platform (picture_placement.hpp, picture_scale.hpp), in
// the shape asked for, black around it. A key held from before it was pressed
// in the window comes out as a repeat.
std::unique_ptr<Window> make_win32_window();

}  // namespace tavir
