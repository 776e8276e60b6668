// The display on a Win32 window, presented with GDI. No <windows.h> here.
#pragma once

#include <memory>
#include <vector>

#include "display_steps.hpp"
#include "picture_placement.hpp"

namespace tavir {

struct DisplayWindow;

// Windowed: opened at the largest whole scale that fits two thirds of the
// desktop, resizable. Full screen: a borderless window over the whole primary
// monitor at its own resolution, no cursor. In both the picture is placed and
// scaled as on every platform (picture_placement.hpp, picture_scale.hpp), in
// the shape given, black around it. A fresh key press or closing the window
// counts as the key, and stays counted.
class Win32Display final : public DisplaySteps {
public:
    explicit Win32Display(PictureShape shape = PictureShape::square);
    ~Win32Display() override;

    void create_console() override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    bool key() override;
    void copy_to_console() override;
    void update() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

private:
    void close_window();

    PictureShape shape_;
    std::unique_ptr<DisplayWindow> window_;
};

}  // namespace tavir
