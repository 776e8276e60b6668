#include "xrender_presenter.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace tavir {
namespace {

constexpr int fixed_one = 65536;

// The 16.16 step XRender is given for a scale, rounded to the nearest.
int fixed_step(int scale) { return (fixed_one + scale / 2) / scale; }

// Set while a request whose failure we can take is tried: SDL's own handler
// would end the process on it.
bool x_failed = false;
int note_x_error(Display*, XErrorEvent*) {
    x_failed = true;
    return 0;
}

// Runs requests and waits for the server's answer to them, with their
// errors caught; true when none came.
template <typename Requests>
bool try_requests(Display* display, Requests requests) {
    XSync(display, False);
    x_failed = false;
    auto* previous = XSetErrorHandler(note_x_error);
    requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !x_failed;
}

}  // namespace

bool server_scale_is_exact(int scale, int size) {
    if (scale <= 0 || size <= 0) return false;
    if (scale == 1) return true;
    // Output pixel n samples at (n + 1/2) * step, less one unit, which must
    // stay within the (1/2)/scale of source pixel n / scale's edges that
    // the centre leaves: the step's error grows across the output.
    const int64_t error = std::llabs(int64_t{fixed_step(scale)} * scale - fixed_one);  // in 1/(65536 scale)
    const int64_t worst = error * size + 2 * int64_t{scale};  // a unit taken and one rounded, the same way
    return worst * 2 < fixed_one;
}

ServerShare server_share(int width, int height, const Placement& placement) {
    const bool across = placement.w != width * placement.prescale_x;
    const bool down = placement.h != height * placement.prescale_y;
    ServerShare share{};
    share.sent = Placement{0, 0, across ? placement.w : width, down ? placement.h : height,
                           across ? placement.prescale_x : 1, down ? placement.prescale_y : 1};
    share.scale_x = across ? 1 : placement.prescale_x;
    share.scale_y = down ? 1 : placement.prescale_y;
    return share;
}

struct XRenderPresenter::X {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    GC gc = nullptr;
    Picture window_picture = 0;
    XRenderPictFormat* rgb24 = nullptr;
    bool shm_offered = false;
    // The picture the server scales, in its pixmap, and the image it comes in.
    Pixmap pixmap = 0;
    Picture source = 0;
    int w = 0, h = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shm_attached = false;
    int scale_x = 0, scale_y = 0;

    void free_image() {
        if (source != 0) XRenderFreePicture(display, source);
        if (pixmap != 0) XFreePixmap(display, pixmap);
        if (shm_attached) XShmDetach(display, &shm);
        if (image != nullptr) {
            // An image of shared memory keeps no memory of its own; one of ours, malloc's.
            if (shm.shmaddr == nullptr) std::free(image->data);
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
        XSync(display, False);
        source = 0;
        pixmap = 0;
        image = nullptr;
        shm = {};
        shm_attached = false;
        w = h = 0;
        scale_x = scale_y = 0;
    }
};

std::unique_ptr<XRenderPresenter> XRenderPresenter::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    int event_base = 0;
    int error_base = 0;
    if (!XRenderQueryExtension(x->display, &event_base, &error_base)) return nullptr;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x->display, x->window, &attributes) == 0) return nullptr;
    x->visual = attributes.visual;
    XRenderPictFormat* window_format = XRenderFindVisualFormat(x->display, attributes.visual);
    x->rgb24 = XRenderFindStandardFormat(x->display, PictStandardRGB24);
    if (window_format == nullptr || x->rgb24 == nullptr) return nullptr;
    x->shm_offered = XShmQueryExtension(x->display) == True;
    X* raw = x.get();
    if (!try_requests(raw->display, [&] {
            raw->window_picture = XRenderCreatePicture(raw->display, raw->window, window_format, 0, nullptr);
            raw->gc = XCreateGC(raw->display, raw->window, 0, nullptr);
        })) {
        return nullptr;
    }
    return std::unique_ptr<XRenderPresenter>(new XRenderPresenter(std::move(x)));
}

XRenderPresenter::XRenderPresenter(std::unique_ptr<X> x) : x_(std::move(x)) {}

XRenderPresenter::~XRenderPresenter() {
    x_->free_image();
    XRenderFreePicture(x_->display, x_->window_picture);
    XFreeGC(x_->display, x_->gc);
    XSync(x_->display, False);
}

bool XRenderPresenter::takes(int width, int height, const Placement& placement) {
    const ServerShare share = server_share(width, height, placement);
    // With nothing left to scale, the server would copy the picture twice,
    // into its pixmap and to the screen, where the window surface copies once.
    if (share.scale_x == 1 && share.scale_y == 1) return false;
    return server_scale_is_exact(share.scale_x, placement.w) && server_scale_is_exact(share.scale_y, placement.h);
}

// The image and pixmap of w x h words, shared with the server where it can
// share memory with us (a local server), else sent over the connection.
bool XRenderPresenter::fit_image(int w, int h) {
    X& x = *x_;
    if (x.image != nullptr && x.w == w && x.h == h) return true;
    x.free_image();
    if (x.shm_offered) {
        x.image = XShmCreateImage(x.display, x.visual, 24, ZPixmap, nullptr, &x.shm, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h));
        if (x.image != nullptr) {
            x.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(x.image->bytes_per_line) * static_cast<size_t>(h),
                                 IPC_CREAT | 0600);
            void* memory = x.shm.shmid >= 0 ? shmat(x.shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (memory != reinterpret_cast<void*>(-1)) {
                x.shm.shmaddr = x.image->data = static_cast<char*>(memory);
                x.shm.readOnly = True;
                x.shm_attached = try_requests(x.display, [&] { XShmAttach(x.display, &x.shm); });
            }
            // Gone as soon as both sides let go of it, however we end.
            if (x.shm.shmid >= 0) shmctl(x.shm.shmid, IPC_RMID, nullptr);
            if (!x.shm_attached) {
                x.shm_offered = false;  // a remote server: the connection it is
                x.free_image();
            }
        }
    }
    if (x.image == nullptr) {
        x.image = XCreateImage(x.display, x.visual, 24, ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                               static_cast<unsigned>(h), 32, 0);
        if (x.image == nullptr) return false;
        x.image->data = static_cast<char*>(std::calloc(static_cast<size_t>(x.image->bytes_per_line) * h, 1));
        if (x.image->data == nullptr) {
            x.free_image();
            return false;
        }
    }
    // Our words as they are: 32 bits a pixel, least significant byte first.
    if (x.image->bits_per_pixel != 32 || x.image->byte_order != LSBFirst || x.image->bytes_per_line % 4 != 0) {
        x.free_image();
        return false;
    }
    x.w = w;
    x.h = h;
    const bool made = try_requests(x.display, [&] {
        x.pixmap = XCreatePixmap(x.display, x.window, static_cast<unsigned>(w), static_cast<unsigned>(h), 24);
        x.source = XRenderCreatePicture(x.display, x.pixmap, x.rgb24, 0, nullptr);
        XRenderSetPictureFilter(x.display, x.source, FilterNearest, nullptr, 0);
    });
    if (!made) x.free_image();
    return made;
}

bool XRenderPresenter::present(const uint32_t* picture, int width, int height, const Placement& placement, int output_w,
                               int output_h, const KeptPicture* changes, bool whole) {
    if (!takes(width, height, placement)) return false;
    X& x = *x_;
    const ServerShare share = server_share(width, height, placement);
    const bool fresh = x.image == nullptr || x.w != share.sent.w || x.h != share.sent.h;
    if (!fit_image(share.sent.w, share.sent.h)) return false;
    if (fresh) whole = true;  // a new pixmap holds nothing yet
    if (x.scale_x != share.scale_x || x.scale_y != share.scale_y) {
        XTransform transform{{{fixed_step(share.scale_x), 0, 0}, {0, fixed_step(share.scale_y), 0}, {0, 0, fixed_one}}};
        XRenderSetPictureTransform(x.display, x.source, &transform);
        x.scale_x = share.scale_x;
        x.scale_y = share.scale_y;
    }
    scaler_.draw(picture, width, height, reinterpret_cast<uint32_t*>(x.image->data), x.image->bytes_per_line / 4,
                 share.sent, whole ? nullptr : changes);
    for (const PictureRect& r : scaler_.drawn()) {
        if (x.shm_attached) {
            XShmPutImage(x.display, x.pixmap, x.gc, x.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                         static_cast<unsigned>(r.h), False);
        } else {
            XPutImage(x.display, x.pixmap, x.gc, x.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                      static_cast<unsigned>(r.h));
        }
    }
    if (whole) {
        // The bars round the picture, and nothing under it, which is drawn next.
        const XRenderColor black{0, 0, 0, 0xFFFF};
        const int right = placement.x + placement.w;
        const int bottom = placement.y + placement.h;
        const XRectangle bars[] = {
            {0, 0, static_cast<unsigned short>(output_w), static_cast<unsigned short>(placement.y)},
            {0, static_cast<short>(bottom), static_cast<unsigned short>(output_w),
             static_cast<unsigned short>(output_h - bottom)},
            {0, static_cast<short>(placement.y), static_cast<unsigned short>(placement.x),
             static_cast<unsigned short>(placement.h)},
            {static_cast<short>(right), static_cast<short>(placement.y), static_cast<unsigned short>(output_w - right),
             static_cast<unsigned short>(placement.h)},
        };
        for (const XRectangle& bar : bars) {
            if (bar.width > 0 && bar.height > 0) {
                XRenderFillRectangle(x.display, PictOpSrc, x.window_picture, &black, bar.x, bar.y, bar.width,
                                     bar.height);
            }
        }
    }
    for (const PictureRect& r : scaler_.drawn()) {
        // The source's coordinates are the screen's before the transform.
        const int sx = r.x * share.scale_x;
        const int sy = r.y * share.scale_y;
        XRenderComposite(x.display, PictOpSrc, x.source, None, x.window_picture, sx, sy, 0, 0, placement.x + sx,
                         placement.y + sy, static_cast<unsigned>(r.w * share.scale_x),
                         static_cast<unsigned>(r.h * share.scale_y));
    }
    // The image is ours again only once the server has read it.
    XSync(x.display, False);
    return true;
}

}  // namespace tavir
