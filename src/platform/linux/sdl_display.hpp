// The display on an SDL2 window, presented through the GPU where there is one
// and through a scale of our own into the window's shared memory where not.
#pragma once

#include <vector>

#include "display_steps.hpp"
#include "fresh_keys.hpp"
#include "picture_placement.hpp"
#include "picture_scale.hpp"
#include "refresh_cadence.hpp"
#include "sdl_video.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace tavir {

// How the picture reaches the window.
enum class Presentation {
    // The renderer scales on the GPU, waiting for the display's refresh.
    renderer,
    // Our own scale into the window's surface, which SDL hands to the X
    // server through shared memory: the cheaper path when the renderer
    // would draw in software (no GPU, a virtual machine, a remote desktop).
    window_surface,
};

// Windowed: opens at the largest whole multiple that fits two thirds of the
// desktop, resizable. Full screen: the desktop's size, borderless. In both
// the picture is placed by place_picture in the shape asked for, on black.
// A frame is presented at most once a display refresh. A fresh key press
// made while the window exists, or closing the window, counts as the key
// and stays counted.
class SdlDisplay final : public DisplaySteps {
public:
    // Publishes its window in shown_window, when given, while the window is open.
    explicit SdlDisplay(ShowWindow* shown_window = nullptr, PictureShape shape = PictureShape::square);
    ~SdlDisplay() override;

    void create_console() override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    bool key() override;
    void copy_to_console() override;
    void update() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

    // Which path the open window presents through.
    Presentation presentation() const { return presentation_; }
    // Whether presenting waits for the display's refresh by itself.
    bool vsync() const { return vsync_; }

private:
    void start_video();
    void open_window(const std::string& caption, int width, int height);
    void choose_presentation();
    void take_event(const SDL_Event& event);
    void note_keys_down();
    void present_with_renderer();
    void present_to_window_surface();
    void wait_for_refresh();
    void close_window();

    PictureShape shape_;
    bool video_ = false;
    bool key_seen_ = false;
    int width_ = 0;
    int height_ = 0;
    ShowWindow* shown_window_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The renderer's prescale target for pictures that are filtered after it.
    SDL_Texture* prescaled_ = nullptr;
    int prescaled_w_ = 0;
    int prescaled_h_ = 0;
    Presentation presentation_ = Presentation::renderer;
    bool vsync_ = false;
    // The window surface as last drawn: bars are painted again only when it or
    // the placement changes, or the window was uncovered.
    SDL_Surface* drawn_surface_ = nullptr;
    Placement drawn_placement_{};
    bool repaint_all_ = true;
    PictureScaler scaler_;
    RefreshCadence cadence_;
    FreshKeys fresh_keys_;
};

}  // namespace tavir
