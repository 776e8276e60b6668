// The window's choice of presentation: each path the display offers set up,
// timed on black pictures, and the cheapest kept.
#include "sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tavir {
namespace {

// True when the renderer's pixels are drawn by the CPU by its names: SDL's
// software renderer, or OpenGL on a software rasteriser (Mesa's llvmpipe,
// softpipe). Only a guess: a rasteriser not named here draws in software too.
bool draws_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    const unsigned char* name = get_string(gl_renderer);
    if (name == nullptr) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (gl.find(software) != std::string::npos) return true;
    }
    return false;
}

// Whether the window's X server hands its clients a GPU's rendering: it
// offers DRI3 or DRI2. Xvfb, Xvnc, xrdp and a remote server offer neither, so
// OpenGL there draws in software. One round trip, where creating a renderer
// to ask it took 100 ms in a window and 300 ms full screen. Without an X
// window to ask (Wayland), only the renderer can tell.
bool may_render_on_a_gpu(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0;
    int first_event = 0;
    int first_error = 0;
    return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &first_event, &first_error) != 0 ||
           XQueryExtension(info.info.x11.display, "DRI2", &opcode, &first_event, &first_error) != 0;
}

// TAVIR_PRESENT=renderer or =surface overrides the choice, for a machine where
// it guesses wrong.
const char* presentation_asked_for() { return environment_value("TAVIR_PRESENT"); }

}  // namespace

// Each path the display offers is timed on a few black pictures and the
// cheapest kept, so a renderer that draws in software (Mesa's llvmpipe, any
// other) loses to our own scale however it names itself. The names still
// order the guess. TAVIR_PRESENT names one path to keep untimed, or several
// to time.
void SdlWindow::choose_presentation() {
    const char* asked = presentation_asked_for();
    const std::optional<PresentationRequest> request =
        asked != nullptr ? parse_presentation_request(asked) : std::nullopt;
    if (request && !request->timed() && set_up(request->paths[0])) return;
    std::vector<Presentation> paths;
    if (request && request->timed()) {
        paths = request->paths;
    } else {
        paths = {Presentation::server_scaled, Presentation::window_surface};
        // Without DRI the X server hands OpenGL no GPU: the renderer is then
        // known to draw in software, and creating one to time it costs 100-300 ms.
        if (may_render_on_a_gpu(window_)) paths.insert(paths.begin(), Presentation::renderer);
    }
    // Creating the renderer makes SDL open the window afresh, which takes the
    // other paths' hold on it: it is timed last.
    std::stable_partition(paths.begin(), paths.end(), [](Presentation p) { return p != Presentation::renderer; });
    std::vector<TimedPresentation> timed;
    for (const Presentation path : paths) {
        if (!set_up(path)) continue;
        const std::optional<Presentation> best = cheapest_presentation(timed);
        double bound = 0;
        for (const TimedPresentation& done : timed) {
            if (best && done.path == *best) bound = 4 * done.seconds;
        }
        const TimedPresentation t{path, time_presents(path, bound)};
        // A renderer that names no software rasteriser is the first guess, kept on a tie.
        const bool guessed = path == Presentation::renderer && !draws_in_software(renderer_);
        timed.insert(guessed ? timed.begin() : timed.end(), t);
        if (path != Presentation::renderer) tear_down(path);
    }
    const std::optional<Presentation> cheapest = cheapest_presentation(timed);
    if (cheapest && presentation_ == Presentation::renderer && renderer_ != nullptr && *cheapest != Presentation::renderer) {
        tear_down(Presentation::renderer);
    }
    if (cheapest && (*cheapest == Presentation::renderer ? renderer_ != nullptr : set_up(*cheapest))) return;
    // A window surface in another format and no XRender: the renderer
    // converts better than we would.
    if (!cheapest && std::find(paths.begin(), paths.end(), Presentation::renderer) == paths.end() &&
        set_up(Presentation::renderer)) {
        return;
    }
    const std::string error = SDL_GetError();
    close();
    window_fail("Cannot draw into the display window: " + error);
}

// Makes path the window's presentation, with a black first picture so nothing
// stale shows while the show starts; false where the display does not offer it.
bool SdlWindow::set_up(Presentation path) {
    repaint_all_ = true;
    drawn_surface_ = nullptr;
    server_stale_ = true;
    switch (path) {
    case Presentation::window_surface: {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!takes_our_pixels(surface)) return false;
        presentation_ = path;
        vsync_ = false;
        SDL_FillRect(surface, nullptr, 0);
        SDL_UpdateWindowSurface(window_);
        return true;
    }
    case Presentation::server_scaled:
        server_scaled_ = XRenderPresenter::open(window_);
        if (server_scaled_ == nullptr) return false;
        presentation_ = path;
        vsync_ = false;
        return true;
    case Presentation::renderer:
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) return false;
        // RGB888 is the 0x00RRGGBB word with its fourth byte ignored, as it must be.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_ == nullptr) {
            tear_down(path);
            return false;
        }
        presentation_ = path;
        SDL_RendererInfo info{};
        vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return true;
    }
    return false;
}

void SdlWindow::tear_down(Presentation path) {
    switch (path) {
    case Presentation::window_surface: break;  // SDL keeps the window's surface
    case Presentation::server_scaled: server_scaled_.reset(); break;
    case Presentation::renderer:
        if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        prescaled_ = nullptr;
        prescaled_w_ = prescaled_h_ = 0;
        texture_ = nullptr;
        renderer_ = nullptr;
        break;
    }
}

// The least a present of a black picture changed everywhere costs on the
// path set up, in this process's CPU and the X server's (PresentStopwatch):
// the first, with the bars, warms it up, the rest are timed, each to the end
// of the server's work on it and without the wait for the refresh, which the
// renderer's vsync is turned off for. A path whose first timed present costs
// more than hopeless (when given) is not timed further: a slow renderer
// would hold up the start.
double SdlWindow::time_presents(Presentation path, double hopeless) {
    constexpr int presents = 6;
    KeptPicture black;
    black.start(width_, height_);
    timing_ = true;
    if (path == Presentation::renderer && vsync_) SDL_RenderSetVSync(renderer_, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ::Display* x = SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11
                       ? info.info.x11.display
                       : nullptr;
    PresentStopwatch watch(x != nullptr ? peer_process(ConnectionNumber(x)) : 0);
    double least = 0;
    for (int i = 0; i < presents; ++i) {
        watch.start();
        present(black, nullptr);
        if (x != nullptr) XSync(x, False);
        const double seconds = watch.stop();
        if (i == 1 || (i > 1 && seconds < least)) least = seconds;
        if (i == 1 && hopeless > 0 && least > hopeless) break;
    }
    if (path == Presentation::renderer && vsync_) SDL_RenderSetVSync(renderer_, 1);
    timing_ = false;
    return least;
}

}  // namespace tavir
