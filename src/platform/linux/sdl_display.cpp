#include "sdl_display.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "sdl_message_box.hpp"

namespace tavir {
namespace {

constexpr int window_scale = 3;

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

[[noreturn]] void fail_sdl(const std::string& what) { fail(what + ": " + SDL_GetError()); }

std::string no_display_message(const std::string& reason) {
    return "No display to show TAVIR on (" + reason +
           "). Start it from a desktop session, or export the show as a video "
           "with `tavir-render video` (make video).";
}

}  // namespace

Placement place_picture(int width, int height, int output_w, int output_h, bool windowed) {
    Placement p{0, 0, output_w, output_h};
    if (width <= 0 || height <= 0 || output_w <= 0 || output_h <= 0) return p;
    if (windowed) {
        const int k = std::min(output_w / width, output_h / height);
        if (k >= 1) {
            p.w = width * k;
            p.h = height * k;
        } else if (static_cast<long>(output_w) * height <= static_cast<long>(output_h) * width) {
            p.h = static_cast<int>(static_cast<long>(output_w) * height / width);
        } else {
            p.w = static_cast<int>(static_cast<long>(output_h) * width / height);
        }
    } else if (static_cast<long>(output_w) * 3 >= static_cast<long>(output_h) * 4) {
        // A 320x200 mode filled a 4:3 monitor: the picture is 4:3 whatever its size.
        p.w = static_cast<int>(static_cast<long>(output_h) * 4 / 3);
    } else {
        p.h = static_cast<int>(static_cast<long>(output_w) * 3 / 4);
    }
    p.x = (output_w - p.w) / 2;
    p.y = (output_h - p.h) / 2;
    return p;
}

SdlDisplay::SdlDisplay(ShowWindow* shown_window) : shown_window_(shown_window) {}

SdlDisplay::~SdlDisplay() { close_window(); }

void SdlDisplay::create_console() {
    close_window();
    console_ = true;
    windowed_ = false;
    key_seen_ = false;
}

void SdlDisplay::create_format() { format_ = true; }

void SdlDisplay::set_option(std::string_view option) {
    if (option == "windowed output") windowed_ = true;
}

void SdlDisplay::open(std::string_view title, int width, int height) {
    if (!console_) fail("Cannot open the display: no console was created");
    if (!format_) fail("Cannot open the display: no pixel format was created");
    if (window_ != nullptr) fail("Cannot open the display: it is already open");
    if (width <= 0 || height <= 0) fail("Cannot open a display of " + std::to_string(width) + "x" + std::to_string(height));

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail(no_display_message(std::string("SDL: ") + SDL_GetError()));
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && is_invisible_video_driver(driver) && !video_driver_requested(driver)) {
        close_window();
        fail(no_display_message(std::string("SDL offers only its invisible \"") + driver + "\" driver"));
    }

    const std::string caption(title);
    if (windowed_) {
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * window_scale,
                                   height * window_scale, SDL_WINDOW_RESIZABLE);
    } else {
        // Desktop-sized from the start, so the picture fills the screen even
        // where no window manager carries out the full-screen request.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
            desktop.w = width * window_scale;
            desktop.h = height * window_scale;
        }
        window_ = SDL_CreateWindow(caption.c_str(), 0, 0, desktop.w, desktop.h,
                                   SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    }
    if (window_ == nullptr) {
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot open the display window: " + error);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot draw into the display window: " + error);
    }
    // RGB888 is the 0x00RRGGBB word with its fourth byte ignored, as it must be.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot create the display's picture: " + error);
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    if (shown_window_ != nullptr) shown_window_->window = window_;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (!windowed_) SDL_ShowCursor(SDL_DISABLE);
    width_ = width;
    height_ = height;

    // A black first picture, so nothing stale shows while the show starts.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

int SdlDisplay::width() {
    if (window_ == nullptr) fail("The display is not open");
    return width_;
}

int SdlDisplay::height() {
    if (window_ == nullptr) fail("The display is not open");
    return height_;
}

void SdlDisplay::create_surface(int width, int height) {
    if (width <= 0 || height <= 0) fail("Cannot create a surface of " + std::to_string(width) + "x" + std::to_string(height));
    surface_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    surface_width_ = width;
    surface_height_ = height;
}

bool SdlDisplay::key() {
    if (window_ == nullptr) fail("The display is not open");
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) key_seen_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) key_seen_ = true;
    }
    return key_seen_;
}

uint32_t* SdlDisplay::lock() {
    if (surface_.empty()) fail("Cannot lock the surface: there is none");
    return surface_.data();
}

void SdlDisplay::unlock() {
    if (surface_.empty()) fail("Cannot unlock the surface: there is none");
}

void SdlDisplay::copy_to_console() {
    if (surface_.empty()) fail("Cannot copy the surface: there is none");
    if (texture_ == nullptr) fail("Cannot copy the surface: the display is not open");
    if (surface_width_ != width_ || surface_height_ != height_) fail("Cannot copy the surface: its size is not the display's");
    if (SDL_UpdateTexture(texture_, nullptr, surface_.data(), surface_width_ * 4) != 0) fail_sdl("Cannot copy the surface");
}

void SdlDisplay::update() {
    if (renderer_ == nullptr) fail("Cannot update the display: it is not open");
    int output_w = 0;
    int output_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &output_w, &output_h) != 0) fail_sdl("Cannot update the display");
    const Placement p = place_picture(width_, height_, output_w, output_h, windowed_);
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) {
        fail_sdl("Cannot update the display");
    }
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::destroy_surface() {
    surface_.clear();
    surface_.shrink_to_fit();
    surface_width_ = 0;
    surface_height_ = 0;
}

void SdlDisplay::destroy_format() { format_ = false; }

void SdlDisplay::destroy_console() {
    close_window();
    console_ = false;
}

void SdlDisplay::report(const DisplayError& error) {
    SdlMessageBox box(shown_window_);
    box.show(error.what(), "TAVIR - display error", box_error_flags);
}

void SdlDisplay::close_window() {
    if (shown_window_ != nullptr && shown_window_->window == window_) shown_window_->window = nullptr;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    width_ = 0;
    height_ = 0;
}

}  // namespace tavir
