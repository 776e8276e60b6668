/*
 * Draws UTF-8 text as square blocks of whole pixels, and fills or dims rectangles, clipped to a
 * canvas. Drawing takes one code point at a time, finds its glyph in the show's font or else among
 * the extra signs here, and fills one block for each font pixel with ink. Measuring and shortening
 * step through the text with the same decoder and the same advance, so a measured width agrees
 * with what is drawn. Nothing is kept between calls.
 */
#include "overlay_text.hpp"

#include <algorithm>
#include <cstddef>

#include "core/assets/assets.hpp"
#include "core/raster/font.hpp"

namespace tavir {
namespace {

// One empty font pixel parts neighbouring cells.
constexpr int advance = glyph_cell_width + 1;

// Signs the player's texts need and the show's font has not, in its capitals'
// 9 x 11 grid one row down in the cell, as its glyphs sit.
struct ExtraGlyph {
    char32_t code;
    // '#' is ink and any other character none; each string must have nine characters, as
    // GlyphInk::at reads columns 0 to 8.
    const char* rows[11];
};
constexpr ExtraGlyph extra_glyphs[] = {
    {U'-', {".........", ".........", ".........", ".........", ".........", ".#######.", ".#######.", ".........",
            ".........", ".........", "........."}},
    {U'+', {".........", ".........", "...###...", "...###...", "...###...", "#########", "#########", "...###...",
            "...###...", "...###...", "........."}},
    {U'=', {".........", ".........", ".........", "#########", "#########", ".........", ".........", "#########",
            "#########", ".........", "........."}},
    {U'[', {"..######.", "..######.", "..##.....", "..##.....", "..##.....", "..##.....", "..##.....", "..##.....",
            "..##.....", "..######.", "..######."}},
    {U']', {".######..", ".######..", ".....##..", ".....##..", ".....##..", ".....##..", ".....##..", ".....##..",
            ".....##..", ".######..", ".######.."}},
    {U'(', {"....###..", "...##....", "..##.....", "..##.....", "..##.....", "..##.....", "..##.....", "..##.....",
            "..##.....", "...##....", "....###.."}},
    {U')', {"..###....", "....##...", ".....##..", ".....##..", ".....##..", ".....##..", ".....##..", ".....##..",
            ".....##..", "....##...", "..###...."}},
    {U'/', {".......##", "......##.", "......##.", ".....##..", "....###..", "...###...", "..###....", "..##.....",
            ".##......", ".##......", "##......."}},
    {U'%', {"###....##", "###...##.", "###...##.", ".....##..", "....###..", "...###...", "..###....", "..##.....",
            ".##...###", ".##...###", "##....###"}},
    {U'<', {".........", "......##.", ".....##..", "....##...", "...##....", "..##.....", "...##....", "....##...",
            ".....##..", "......##.", "........."}},
    {U'>', {".........", ".##......", "..##.....", "...##....", "....##...", ".....##..", "....##...", "...##....",
            "..##.....", ".##......", "........."}},
    {U'\'', {"...###...", "...###...", "...##....", ".........", ".........", ".........", ".........", ".........",
             ".........", ".........", "........."}},
    {U'\u00D7', {".........", ".........", "##.....##", ".##...##.", "..##.##..", "...###...", "..##.##..",
                 ".##...##.", "##.....##", ".........", "........."}},
    {U'\u2191', {"....#....", "...###...", "..#####..", ".##.#.##.", "....#....", "....#....", "....#....",
                 "....#....", "....#....", "....#....", "....#...."}},
    {U'\u2193', {"....#....", "....#....", "....#....", "....#....", "....#....", "....#....", "....#....",
                 ".##.#.##.", "..#####..", "...###...", "....#...."}},
    {U'\u2190', {".........", ".........", "...#.....", "..##.....", ".##......", "#########", ".##......",
                 "..##.....", "...#.....", ".........", "........."}},
    {U'\u2192', {".........", ".........", ".....#...", ".....##..", "......##.", "#########", "......##.",
                 ".....##..", ".....#...", ".........", "........."}},
    {U'\u2026', {".........", ".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", ".........", "##..#..##", "##..#..##"}},
};
// On the font's scale of 0 to 15, so at peak 255 an extra sign is drawn in grey 255 * 12 / 15 =
// 204.
constexpr int extra_ink = 12;

// The next code point of UTF-8 text at i, moving i past it; a broken
// sequence is one unknown sign per byte.
char32_t next_code(std::string_view text, size_t& i) {
    // char may be signed; the cast keeps bytes from 0x80 up positive for the shifts and
    // comparisons below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // How many bytes follow the lead: 110xxxxx has one, 1110xxxx two, 11110xxx three. Anything
    // else, a stray continuation byte included, cannot start a sequence.
    const int more = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead's payload: 5, 4 or 3 bits for one, two or three more bytes. The
    // bytes C3 97 give 0x03, then 0x03 << 6 | 0x17 = 0xD7, the multiplication sign.
    char32_t code = lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            // Only the lead is passed over, so a good sign that interrupts a broken sequence is
            // still read on the next call.
            ++i;
            return U'\uFFFD';
        }
        code = code << 6 | (byte(i + static_cast<size_t>(k)) & 0x3F);
    }
    i += static_cast<size_t>(more) + 1;
    return code;
}

// The intensity (0..15) of font pixel (row, column) of code's glyph, or -1
// when neither the font nor the extra signs have one.
struct GlyphInk {
    int font_glyph = -1;
    const ExtraGlyph* extra = nullptr;
    bool known() const { return font_glyph >= 0 || extra != nullptr; }
    // Call it only when known(): with neither source set there are no rows to read.
    int at(int row, int column) const {
        if (font_glyph >= 0) return font_strip[row * font_strip_width + font_glyph * glyph_cell_width + column];
        // An extra sign fills rows 1 to 11 and columns 0 to 8 of the cell; the rest is blank and
        // must not index rows.
        if (row < 1 || row > 11 || column > 8) return 0;
        return extra->rows[row - 1][column] == '#' ? extra_ink : 0;
    }
};

GlyphInk glyph_of(char32_t code) {
    if (code >= U'A' && code <= U'Z') code += U'a' - U'A';
    // Only ASCII goes to the font, since the cast to char would cut a larger code down to some
    // other sign. Where both have a sign, the font's is used.
    if (code < 0x80) {
        const int glyph = glyph_index(static_cast<char>(code));
        if (glyph >= 0) return {glyph, nullptr};
    }
    for (const ExtraGlyph& extra : extra_glyphs) {
        if (extra.code == code) return {-1, &extra};
    }
    return {};
}

// Counts code points, not bytes, with each byte of a broken sequence as one, just as draw_text
// moves its pen.
int signs(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        next_code(text, i);
        ++count;
    }
    return count;
}

}  // namespace

OutputRect united(const OutputRect& a, const OutputRect& b) {
    // Without these two checks an empty rectangle at (0, 0) would stretch the result to the
    // output's corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::fill(const OutputRect& rect, uint32_t word) const {
    const int x0 = std::max(rect.x, area.x), x1 = std::min(rect.x + rect.w, area.x + area.w);
    const int y0 = std::max(rect.y, area.y), y1 = std::min(rect.y + rect.h, area.y + area.h);
    // std::fill needs its start at or before its end; a rectangle wholly beside the area gives x0
    // past x1. Rows need no such check, as the loop then runs no times.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        // line is shifted so that output x indexes it directly. With the area at (100, 50) and a
        // pitch of 200, pixel (103, 52) is word 2 * 200 + 3 = 403.
        uint32_t* line = pixels + static_cast<ptrdiff_t>(row - area.y) * pitch - area.x;
        std::fill(line + x0, line + x1, word);
    }
}

void Canvas::dim(const OutputRect& rect) const {
    const int x0 = std::max(rect.x, area.x), x1 = std::min(rect.x + rect.w, area.x + area.w);
    const int y0 = std::max(rect.y, area.y), y1 = std::min(rect.y + rect.h, area.y + area.h);
    for (int row = y0; row < y1; ++row) {
        uint32_t* line = pixels + static_cast<ptrdiff_t>(row - area.y) * pitch - area.x;
        // One shift quarters all three channels, and the mask clears the bits that slid in from
        // the channel above: 0xFF804020 becomes 0xFF201008.
        for (int x = x0; x < x1; ++x) line[x] = (line[x] & 0xFF000000) | ((line[x] >> 2) & 0x003F3F3F);
    }
}

int text_advance() { return advance; }
int text_height() { return glyph_cell_height; }

int text_width(std::string_view text, int scale) {
    const int count = signs(text);
    // The gap after the last sign is not counted. Empty text is taken apart because the formula
    // would make it negative.
    return count == 0 ? 0 : (count * advance - (advance - glyph_cell_width)) * scale;
}

void draw_text(const Canvas& canvas, int x, int y, std::string_view text, int scale, uint32_t peak) {
    for (size_t i = 0; i < text.size();) {
        const GlyphInk glyph = glyph_of(next_code(text, i));
        // Skips cells wholly left or right of the area to save work; fill clips the ones that
        // straddle an edge.
        if (glyph.known() && x < canvas.area.x + canvas.area.w && x + glyph_cell_width * scale > canvas.area.x) {
            for (int r = 0; r < glyph_cell_height; ++r) {
                for (int j = 0; j < glyph_cell_width; ++j) {
                    const int ink = glyph.at(r, j);
                    // Pixels without ink are left alone, so the picture shows between the strokes.
                    if (ink == 0) continue;
                    // peak must not pass 255, or the grey would spill into the next channel when
                    // it is shifted into place.
                    const uint32_t grey = peak * static_cast<uint32_t>(ink) / 15;
                    canvas.fill({x + j * scale, y + r * scale, scale, scale}, opaque_ink | grey << 16 | grey << 8 | grey);
                }
            }
        }
        // Unknown and skipped signs move the pen too, which keeps the text in step with
        // text_width.
        x += advance * scale;
    }
}

std::string fitted_text(std::string_view text, int scale, int width) {
    if (text_width(text, scale) <= width) return std::string(text);
    std::string start;
    std::string best;
    int letters = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        next_code(text, i);
        // Adds the sign's bytes together, so the cut never falls inside a UTF-8 sequence.
        start.append(text.substr(from, i - from));
        ++letters;
        // Spaces before the cut are dropped from a copy, so "ab cd" cut after its space reads
        // "ab." while start keeps the space for longer tries.
        std::string shortened = start;
        while (!shortened.empty() && shortened.back() == ' ') shortened.pop_back();
        shortened += '.';
        // Later tries are never narrower, so the first that is too wide ends the search.
        if (text_width(shortened, scale) > width) break;
        // Spaces count towards the three; if no try gets this far, the result stays empty.
        if (letters >= 3) best = shortened;
    }
    return best;
}

}  // namespace tavir
