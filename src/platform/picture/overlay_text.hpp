// Text and plain shapes drawn over the presented picture (the timeline, the
// preview's caption, the help card, notes), in the show's own font made
// larger by whole pixels, with a few signs of our own it lacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavir {

// Ink words carry 0xFF in the top byte, so an overlay with alpha shows only
// the ink and the pixels between it stay clear.
constexpr uint32_t opaque_ink = 0xFF000000;

// A rectangle of the output, in its pixels.
struct OutputRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const OutputRect&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
OutputRect united(const OutputRect& a, const OutputRect& b);

// The pixels of the output rectangle area, its top-left word at pixels and
// its rows pitch words apart: every drawing call takes output coordinates
// and clips to the area, so one drawing serves a whole window's memory and
// a texture holding only part of it.
struct Canvas {
    uint32_t* pixels;
    int pitch;
    OutputRect area;

    void fill(const OutputRect& rect, uint32_t word) const;
    // Each channel to a quarter; the top byte is kept.
    void dim(const OutputRect& rect) const;
};

// The pen advance and the line height of text at scale 1, in font pixels.
int text_advance();
int text_height();

// The width of text in output pixels at scale (each font pixel a scale x
// scale block), from its first ink column to its last cell's end. text is
// UTF-8; capitals are drawn as the font's letters, which are capitals.
int text_width(std::string_view text, int scale);

// Draws text with its top-left at (x, y); the font's ink of 15 becomes the
// grey peak (0..255), the rest in proportion.
void draw_text(const Canvas& canvas, int x, int y, std::string_view text, int scale, uint32_t peak);

// text whole where it fits in width, else its longest start of at least
// three letters that fits with a "." after it, else empty.
std::string fitted_text(std::string_view text, int scale, int width);

}  // namespace tavir
