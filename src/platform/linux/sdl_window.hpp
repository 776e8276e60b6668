// The show's window on SDL2, presented the cheapest way its display offers:
// through the renderer (a GPU's, where there is one), the X server's own
// scaling, or a scale of our own into the window's shared memory. The window
// and its events are sdl_window.cpp, choosing the way sdl_presentation.cpp,
// and each way sdl_presenting.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fresh_keys.hpp"
#include "platform/picture/picture_placement.hpp"
#include "platform/picture/picture_scale.hpp"
#include "presentation_choice.hpp"
#include "platform/picture/refresh_cadence.hpp"
#include "sdl_video.hpp"
#include "ports/window.hpp"
#include "xrender_presenter.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace tavir {

// Windowed: opens at the largest whole multiple that fits two thirds of the
// desktop, resizable. Full screen: the desktop's size, borderless. In both
// the picture is placed by place_picture in the shape asked for, on black.
// A frame is presented at most once a display refresh. A key press counts as
// a repeat unless it is fresh: made while the window exists (fresh_keys.hpp).
class SdlWindow final : public Window {
public:
    // Publishes its window in shown_window, when given, while the window is open.
    explicit SdlWindow(ShowWindow* shown_window = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void open(const WindowParams& params) override;
    void present(const KeptPicture& picture, const TimelineView* timeline) override;
    bool poll(WindowEvent& event) override;
    void set_mode(WindowMode mode) override;
    void wait_for_event(int milliseconds) override;
    void copy_text(const std::string& text) override;
    bool offer_download(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void close() override;

    // Which path the open window presents through.
    Presentation presentation() const { return presentation_; }
    // Whether presenting waits for the display's refresh by itself.
    bool vsync() const { return vsync_; }

private:
    bool windowed() const { return mode_ == WindowMode::windowed; }
    void start_video();
    void open_window(const std::string& caption, int width, int height);
    void choose_presentation();
    bool set_up(Presentation path);
    void tear_down(Presentation path);
    double time_presents(Presentation path, double hopeless);
    bool present_server_scaled(const KeptPicture& picture);
    bool take_event(const SDL_Event& event, WindowEvent& taken);
    WindowEvent pointer_event(int x, int y) const;
    void note_keys_down();
    void present_with_renderer(const uint32_t* pixels);
    void present_to_window_surface(const KeptPicture& picture);
    void present_timeline_with_renderer(int output_w, int output_h, const Placement& picture);
    void wait_for_refresh();
    // The window surface formats that hold our pixel word as it is.
    static bool takes_our_pixels(const SDL_Surface* surface);

    PictureShape shape_ = PictureShape::square;
    WindowMode mode_ = WindowMode::full_screen;
    bool video_ = false;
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
    std::unique_ptr<XRenderPresenter> server_scaled_;
    // Set when the server's copy of the picture is not the last one
    // presented, so the next server-scaled present draws it all.
    bool server_stale_ = true;
    // While the paths are timed, presents do not wait for the refresh.
    bool timing_ = false;
    bool vsync_ = false;
    // The window surface as last drawn: bars are painted again only when it or
    // the placement changes, or the window was uncovered.
    SDL_Surface* drawn_surface_ = nullptr;
    Placement drawn_placement_{};
    bool repaint_all_ = true;
    bool stop_delivered_ = false;  // a signal's close event was given
    // The left button went down on the timeline's track and is still down.
    bool dragging_ = false;
    // A double click's second press was given; its double click comes next.
    bool double_click_waiting_ = false;
    // The rectangles sent to the window server.
    std::vector<SDL_Rect> sent_;
    PictureScaler scaler_;
    RefreshCadence cadence_;
    FreshKeys fresh_keys_;
    // Where the window was before it went full screen; empty before.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } window_rect_;
    // Where its frame's outer corner was then, on X.
    struct {
        bool known = false;
        int x = 0, y = 0;
    } window_frame_;
    // The timeline the present draws, while it is shown.
    std::optional<TimelineView> timeline_;
    // The window surface's timeline as last drawn, so its going is repainted.
    bool timeline_drawn_ = false;
    // The renderer's timeline ink, blended over a darkened band.
    SDL_Texture* timeline_texture_ = nullptr;
    int timeline_texture_w_ = 0;
    int timeline_texture_h_ = 0;
    std::vector<uint32_t> timeline_ink_;
};

}  // namespace tavir
