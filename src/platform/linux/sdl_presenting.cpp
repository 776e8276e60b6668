// Each way the window presents a picture: through the renderer, through the
// X server's scaling, or scaled by us into the window's surface; player
// mode's timeline handed to each.
#include "sdl_window.hpp"

#include <SDL.h>

#include <optional>
#include <thread>

#include "platform/picture/player_overlay.hpp"

namespace tavir {

// The window surface formats that hold our pixel word as it is.
bool SdlWindow::takes_our_pixels(const SDL_Surface* surface) {
    return surface != nullptr && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                                  surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void SdlWindow::present(const KeptPicture& picture, const TimelineView* timeline) {
    if (window_ == nullptr) window_fail("Cannot update the display: it is not open");
    // The picture the window shows already (the break, a paused player) is
    // left alone, at the same pace, until the window is uncovered or resized
    // or the timeline over it changes.
    const std::optional<TimelineView> timeline_now =
        timeline != nullptr && shows_overlay(*timeline) ? std::optional<TimelineView>(*timeline) : std::nullopt;
    const bool timeline_same = timeline_now == timeline_;
    timeline_ = timeline_now;
    if (!picture.any() && timeline_same && !repaint_all_) {
        wait_for_refresh();
        return;
    }
    const uint32_t* pixels = picture.picture();
    if (presentation_ == Presentation::renderer) {
        if (SDL_UpdateTexture(texture_, nullptr, pixels, width_ * 4) != 0) window_fail_sdl("Cannot copy the surface");
        present_with_renderer(pixels);
        repaint_all_ = false;
    } else if (presentation_ != Presentation::server_scaled || !present_server_scaled(picture)) {
        // Player mode's timeline, and scales too large for the server to
        // take exactly, are drawn in the window's surface.
        present_to_window_surface(picture);
        server_stale_ = true;
    }
}

bool SdlWindow::present_server_scaled(const KeptPicture& picture) {
    if (timeline_) return false;
    int output_w = 0;
    int output_h = 0;
    SDL_GetWindowSizeInPixels(window_, &output_w, &output_h);
    const Placement p = place_picture(width_, height_, output_w, output_h, shape_);
    if (!XRenderPresenter::takes(width_, height_, p)) return false;
    const bool moved = p.x != drawn_placement_.x || p.y != drawn_placement_.y || p.w != drawn_placement_.w ||
                       p.h != drawn_placement_.h;
    wait_for_refresh();
    if (!server_scaled_->present(picture.picture(), width_, height_, p, output_w, output_h, &picture,
                                 moved || repaint_all_ || server_stale_)) {
        window_fail("Cannot update the display: the X server refused its picture");
    }
    drawn_placement_ = p;
    drawn_surface_ = nullptr;  // the window surface's picture is no longer the window's
    repaint_all_ = false;
    server_stale_ = false;
    return true;
}

void SdlWindow::present_with_renderer(const uint32_t*) {
    int output_w = 0;
    int output_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &output_w, &output_h) != 0) window_fail_sdl("Cannot update the display");
    const Placement p = place_picture(width_, height_, output_w, output_h, shape_);
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    SDL_Texture* shown = texture_;
    if (needs_filter(p, width_, height_) && SDL_RenderTargetSupported(renderer_)) {
        // The sharp prescale first, nearest; then the rest of the way, linear.
        const int w = width_ * p.prescale_x;
        const int h = height_ * p.prescale_y;
        if (prescaled_ == nullptr || prescaled_w_ != w || prescaled_h_ != h) {
            if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (prescaled_ == nullptr) window_fail_sdl("Cannot scale the picture");
            SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
            prescaled_w_ = w;
            prescaled_h_ = h;
        }
        if (SDL_SetRenderTarget(renderer_, prescaled_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0 ||
            SDL_SetRenderTarget(renderer_, nullptr) != 0) {
            window_fail_sdl("Cannot scale the picture");
        }
        shown = prescaled_;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, shown, nullptr, &target) != 0) {
        window_fail_sdl("Cannot update the display");
    }
    if (timeline_) present_timeline_with_renderer(output_w, output_h, p);
    if (!vsync_) wait_for_refresh();
    SDL_RenderPresent(renderer_);
}

// The overlay's panels darkened to about a quarter by the renderer, and the
// ink over them from a texture of the overlay's bounds whose other pixels
// are clear.
void SdlWindow::present_timeline_with_renderer(int output_w, int output_h, const Placement& picture) {
    const PlayerOverlay overlay = player_overlay(output_w, output_h, picture, *timeline_);
    const OutputRect bounds = overlay.bounds();
    if (bounds.empty()) return;
    if (timeline_texture_ == nullptr || timeline_texture_w_ != bounds.w || timeline_texture_h_ != bounds.h) {
        if (timeline_texture_ != nullptr) SDL_DestroyTexture(timeline_texture_);
        timeline_texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bounds.w, bounds.h);
        if (timeline_texture_ == nullptr) window_fail_sdl("Cannot draw the timeline");
        SDL_SetTextureBlendMode(timeline_texture_, SDL_BLENDMODE_BLEND);
        timeline_texture_w_ = bounds.w;
        timeline_texture_h_ = bounds.h;
    }
    timeline_ink_.assign(static_cast<size_t>(bounds.w) * static_cast<size_t>(bounds.h), 0);
    draw_overlay_ink(Canvas{timeline_ink_.data(), bounds.w, bounds}, overlay, *timeline_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 191);
    bool drawn = SDL_UpdateTexture(timeline_texture_, nullptr, timeline_ink_.data(), bounds.w * 4) == 0;
    for (const OutputRect& r : overlay.dimmed()) {
        const SDL_Rect panel{r.x, r.y, r.w, r.h};
        if (!r.empty()) drawn = drawn && SDL_RenderFillRect(renderer_, &panel) == 0;
    }
    const SDL_Rect rect{bounds.x, bounds.y, bounds.w, bounds.h};
    drawn = drawn && SDL_RenderCopy(renderer_, timeline_texture_, nullptr, &rect) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!drawn) window_fail_sdl("Cannot draw the timeline");
}

// Of a picture the surface holds the one before, only the changes are drawn
// and sent.
void SdlWindow::present_to_window_surface(const KeptPicture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!takes_our_pixels(surface)) window_fail_sdl("Cannot update the display: its window surface is gone");
    const Placement p = place_picture(width_, height_, surface->w, surface->h, shape_);
    const bool moved = surface != drawn_surface_ || p.x != drawn_placement_.x || p.y != drawn_placement_.y ||
                       p.w != drawn_placement_.w || p.h != drawn_placement_.h;
    // The timeline's going leaves its band to paint black again.
    if (timeline_drawn_ && !timeline_) repaint_all_ = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) window_fail_sdl("Cannot update the display");
    if (moved || repaint_all_) SDL_FillRect(surface, nullptr, 0);
    auto* window_pixels = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    const bool whole = moved || repaint_all_;
    timeline_drawn_ = draw_picture_and_timeline(scaler_, picture.picture(), width_, height_, window_pixels, surface->w,
                                                surface->h, pitch, p, timeline_ ? &*timeline_ : nullptr,
                                                whole ? nullptr : &picture);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    wait_for_refresh();
    int result = 0;
    // The overlay may lie in the bars, and its last place is painted black
    // there, so with it the whole surface goes.
    if (whole || timeline_drawn_) {
        result = SDL_UpdateWindowSurface(window_);
    } else {
        sent_.clear();
        for (const PictureRect& r : scaler_.drawn()) sent_.push_back({r.x, r.y, r.w, r.h});
        if (!sent_.empty()) result = SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    }
    if (result != 0) window_fail_sdl("Cannot update the display");
    drawn_surface_ = surface;
    drawn_placement_ = p;
    repaint_all_ = false;
}

// At most one frame a display refresh where nothing else waits for it.
void SdlWindow::wait_for_refresh() {
    if (timing_) return;
    const auto wait = cadence_.before_present(RefreshCadence::Clock::now());
    if (wait > RefreshCadence::Clock::duration{}) std::this_thread::sleep_for(wait);
}

}  // namespace tavir
