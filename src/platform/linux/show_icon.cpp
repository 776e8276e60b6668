/*
 * Decodes the PNG bytes built into the program with gdk-pixbuf's loader and copies the pixels into
 * a gap-free buffer, leaving the image empty on failure.
 */
#include "show_icon.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstring>

namespace tavir {

extern const unsigned char show_icon_png[];
extern const size_t show_icon_png_size;

IconImage show_icon() {
    IconImage icon;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return icon;
    const bool read = gdk_pixbuf_loader_write(loader, show_icon_png, show_icon_png_size, nullptr) != FALSE;
    // Called even after a failed write, since a loader must be closed before its last reference
    // goes; closing also completes the decode.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
    GdkPixbuf* pixbuf = read && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf != nullptr && gdk_pixbuf_get_has_alpha(pixbuf) && gdk_pixbuf_get_n_channels(pixbuf) == 4 &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        icon.width = gdk_pixbuf_get_width(pixbuf);
        icon.height = gdk_pixbuf_get_height(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        const size_t row = static_cast<size_t>(icon.width) * 4;
        icon.rgba.resize(row * static_cast<size_t>(icon.height));
        // Rows go one by one because gdk-pixbuf may pad them, so stride can exceed row.
        for (int y = 0; y < icon.height; ++y) std::memcpy(&icon.rgba[row * y], pixels + static_cast<ptrdiff_t>(stride) * y, row);
    }
    // The loader owns the pixbuf, so this waits until the pixels are copied.
    g_object_unref(loader);
    return icon;
}

}  // namespace tavir
