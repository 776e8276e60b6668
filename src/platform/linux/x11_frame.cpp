#include "x11_frame.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace tavir {

bool managed_by_a_window_manager() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return true;
    bool managed = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &remaining, &value) == Success) {
            managed = type == XA_WINDOW && count == 1;
        }
        if (value != nullptr) XFree(value);
    }
    XCloseDisplay(display);
    return managed;
}

std::optional<SDL_Point> x11_frame_origin(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    ::Window top = info.info.x11.window;
    for (;;) {
        ::Window root = None;
        ::Window parent = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, top, &root, &parent, &children, &count) == 0) return std::nullopt;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == None) break;
        top = parent;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, top, &attributes) == 0) return std::nullopt;
    return SDL_Point{attributes.x, attributes.y};
}

// A window manager places
// the frame of a window asked to move there (the window's gravity is
// north-west), so the frame's size need not be known: SDL subtracts the one
// it last heard of, and just after a window gets its frame back that is still
// none, which moved it down and right by the frame's width at every return
// from full screen.
bool x11_move_frame(SDL_Window* window, SDL_Point origin) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    XMoveWindow(info.info.x11.display, info.info.x11.window, origin.x, origin.y);
    XFlush(info.info.x11.display);
    return true;
}

}  // namespace tavir
