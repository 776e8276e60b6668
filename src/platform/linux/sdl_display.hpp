// The display on an SDL2 window with a streaming 320x200 texture.
#pragma once

#include <vector>

#include "display.hpp"
#include "sdl_video.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tavir {

// Windowed: square pixels, 3x at first, resizable, integer scaling where it
// fits. Full screen: the desktop's mode, the picture in the 4:3 shape it has on
// a 4:3 monitor, as large as fits, black bars. A key press or closing the
// window counts as the key, and stays counted.
class SdlDisplay final : public Display {
public:
    // Publishes its window in shown_window, when given, while the window is open.
    explicit SdlDisplay(ShowWindow* shown_window = nullptr);
    ~SdlDisplay() override;

    void create_console() override;
    void create_format() override;
    void set_option(std::string_view option) override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    void create_surface(int width, int height) override;
    bool key() override;
    uint32_t* lock() override;
    void unlock() override;
    void copy_to_console() override;
    void update() override;
    void destroy_surface() override;
    void destroy_format() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

private:
    void close_window();

    bool console_ = false;
    bool format_ = false;
    bool windowed_ = false;
    bool video_ = false;
    bool key_seen_ = false;
    int width_ = 0;
    int height_ = 0;
    ShowWindow* shown_window_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int surface_width_ = 0;
    int surface_height_ = 0;
    std::vector<uint32_t> surface_;
};

// Where a width x height picture goes in an output of output_w x output_h:
// centred, as large as fits. Windowed it keeps square pixels and a whole
// multiple of its size when at least 1x fits; full screen it takes the 4:3
// shape. Exposed for tests.
struct Placement {
    int x, y, w, h;
};
Placement place_picture(int width, int height, int output_w, int output_h, bool windowed);

}  // namespace tavir
