// The show's window on Win32, presented with GDI. No <windows.h> here.
#pragma once

#include <memory>

#include "window.hpp"

namespace tavir {

struct DisplayWindow;

// Windowed: opened at the largest whole scale that fits two thirds of the
// desktop, resizable. Full screen: a borderless window over the whole primary
// monitor at its own resolution, no cursor. In both the picture is placed and
// scaled as on every platform (picture_placement.hpp, picture_scale.hpp), in
// the shape asked for, black around it. A key held from before it was pressed
// in the window comes out as a repeat.
class Win32Window final : public Window {
public:
    Win32Window();
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void open(const WindowSpec& spec) override;
    void present(const uint32_t* pixels) override;
    bool poll(WindowEvent& event) override;
    void set_mode(WindowMode mode) override;
    void close() override;

private:
    std::unique_ptr<DisplayWindow> window_;
};

}  // namespace tavir
