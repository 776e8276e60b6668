// Presenting through the X server's own scaling: the picture goes to the
// server at its own size, or prescaled and filtered on the axes a 4:3 shape
// filters, and XRender scales the rest of the way to the screen, nearest,
// whole multiples only. At 4K the server's copy of a screen-sized picture
// was most of the show's cost; here it reads a small one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/picture/picture_placement.hpp"
#include "platform/picture/picture_scale.hpp"
#include "core/raster/kept_picture.hpp"

struct SDL_Window;

namespace tavir {

// Whether the server's nearest scaling by 1/scale, held in 16.16 fixed point,
// lands every one of size output pixels on the source pixel it divides to.
// False for large scales of large outputs, where the rounding adds up.
bool server_scale_is_exact(int scale, int size);

// What the server is sent for a placement: a picture of w x h, from the
// source prescaled and filtered on the axes that filter (prescale 1 on the
// others), and scaled by scale_x by scale_y to the placement.
struct ServerShare {
    Placement sent;
    int scale_x, scale_y;
};
ServerShare server_share(int width, int height, const Placement& placement);

class XRenderPresenter {
public:
    // Null where the window is not an X window, or its server lacks RENDER.
    static std::unique_ptr<XRenderPresenter> open(SDL_Window* window);
    ~XRenderPresenter();
    XRenderPresenter(const XRenderPresenter&) = delete;
    XRenderPresenter& operator=(const XRenderPresenter&) = delete;

    // Whether this placement of a width x height picture is one the server
    // scales, and exactly.
    static bool takes(int width, int height, const Placement& placement);

    // Draws the picture at placement in an output of output_w x output_h,
    // black round it when whole, else only where changes (which keeps the
    // picture) changed; returns when the server has done it. False when the
    // server refused, or the placement is not one it takes.
    bool present(const uint32_t* picture, int width, int height, const Placement& placement, int output_w,
                 int output_h, const KeptPicture* changes, bool whole);

private:
    struct X;
    explicit XRenderPresenter(std::unique_ptr<X> x);
    bool fit_image(int w, int h);

    std::unique_ptr<X> x_;
    PictureScaler scaler_;
    std::vector<PictureRect> sent_;
};

}  // namespace tavir
