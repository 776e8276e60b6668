/*
 * Turns a catalogued file into the bytes to store, or into one message about the first fault
 * found. load_asset goes from cheap tests to costly ones: file type and size, PNG signature, image
 * header, then pixels; texts go from NUL bytes to line ends, characters and layout. A check
 * returns an empty string when it passes, otherwise a position and a reason, and load_asset puts
 * the path in front. Pixel checks index by fixed sizes, so they rely on the header check having
 * passed. No state is kept between calls.
 */
#include "asset_checks.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tavir::pack {
namespace {

// The kind selects the rules in check_image or check_text, and the sizes must match exactly; texts
// carry 0 by 0, which is not read for them. Several checks hold tables for these sizes, so a
// changed size needs its constants changed too.
constexpr AssetEntry catalogue[] = {
    {"ball_sprite", "ball_sprite.png", AssetKind::sprite, 19, 19},
    {"reflection_sprite", "reflection_sprite.png", AssetKind::sprite, 19, 19},
    {"floor_gradient", "floor_gradient.png", AssetKind::gradient, 1, 200},
    {"group_logo", "group_logo.png", AssetKind::logo, 193, 49},
    {"title_picture_rgb", "title_picture.png", AssetKind::title, 249, 160},
    {"texture_a_rgb", "texture_a.png", AssetKind::texture_flat, 64, 64},
    {"texture_b_rgb", "texture_b.png", AssetKind::texture, 64, 64},
    {"font_strip", "font_strip.png", AssetKind::font, 425, 13},
    {"dot_mask", "dot_mask.png", AssetKind::mask, 20, 20},
    {"greetings_text", "greetings_text.txt", AssetKind::greetings, 0, 0},
    {"credits_text", "credits_text.txt", AssetKind::credits, 0, 0},
};

// Exact count over the whole 19 by 19 sprite. It complements the row tests, which fix the columns
// of just the top and bottom rows.
constexpr int sprite_disc_pixels = 295;
constexpr int title_key_pixels = 17878;
// Rows 0 to 160 of the 200; the 39 rows below may hold any colour.
constexpr int floor_flat_rows = 161;
constexpr uint8_t floor_colour[3] = {27, 21, 66};
// 42 cells of 10 columns fill 420 of the strip's 425 columns. The space glyph, counted from 0,
// covers columns 360 to 369.
constexpr int font_cell_width = 10;
constexpr int font_glyphs = 42;
constexpr int font_space_glyph = 36;
constexpr int font_brightest = 13;

// Inside columns (inclusive) of each dot mask row; every other cell is 1.
constexpr std::array<std::array<int, 2>, 20> dot_mask_inside = {{
    {6, 13}, {4, 14}, {3, 16}, {2, 17}, {1, 17}, {1, 18}, {0, 18}, {0, 19}, {0, 19}, {0, 19},
    {0, 19}, {0, 19}, {0, 19}, {0, 18}, {1, 18}, {2, 17}, {2, 17}, {3, 16}, {5, 15}, {7, 12},
}};

// Characters in each run, in order. They total 397, so a text that fits advances 397 * 12 + 6 * 24
// = 4908 pixels, within the limit of 4960.
constexpr int greetings_runs[] = {70, 65, 80, 72, 77, 33};
constexpr int greetings_advance_limit = 4960;
// Blank lines are included in the 67, which leaves 46 with visible characters.
constexpr int credits_lines = 67;
constexpr int credits_line_width = 24;
constexpr int credits_blank_lines = 21;

// Coordinates count from 0, whereas at_line takes a number counted from 1, so callers add 1 to an
// index.
std::string at_pixel(int x, int y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): "; }

std::string at_line(int line) { return "line " + std::to_string(line) + ": "; }

std::string triplet(const uint8_t* p) {
    return std::string("(") + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// Rows follow each other without padding: pixel (2, 1) of a 19-wide RGB image is at byte (19 + 2)
// * 3 = 63. There is no bounds test, so x and y must lie inside the image.
const uint8_t* pixel(const png::Image& image, int x, int y) {
    return image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * image.channels;
}

bool is_black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// Drawn under the triplet key: red and green both non-zero.
bool is_keyed_visible(const uint8_t* p) { return p[0] != 0 && p[1] != 0; }

// Matches the exact key colour; near misses are handled by check_green_key.
bool is_green_key(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }

std::string check_triplet_key(const png::Image& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = pixel(image, x, y);
            // Black is background and red with green is visible; anything else falls between. Pure
            // red (255, 0, 0) or blue (0, 0, 200) would look like ink in the file yet not be
            // drawn.
            if (!is_black(p) && !is_keyed_visible(p)) {
                return at_pixel(x, y) + triplet(p) +
                       " would vanish under the black key: visible pixels need red and green above 0";
            }
        }
    }
    return {};
}

// Each row may hold one unbroken run of visible pixels. Run after check_triplet_key, so that a
// pixel which is not visible here is known to be black.
std::string check_sprite_disc(const png::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width; ++x) {
            if (!is_keyed_visible(pixel(image, x, y))) continue;
            // last is the previous visible column in this row, or -1 before the first. Columns 5,
            // 6, 9 fail at 9, because last is then 6 and not 8.
            if (last >= 0 && last != x - 1) return at_pixel(x, y) + "the disc has a gap in this row";
            if (first < 0) first = x;
            last = x;
            ++count;
        }
        const bool cap_row = y == 0 || y == image.height - 1;
        // An empty cap row fails as well, since first is still -1; the message then points at
        // column 0.
        if (cap_row && (first != 6 || last != 12)) {
            return at_pixel(first < 0 ? 0 : first, y) + "the disc's top and bottom rows must hold columns 6 to 12";
        }
    }
    // Catches what the row tests let pass, such as an empty middle row or one run that is too
    // short or too long.
    if (count != sprite_disc_pixels) {
        return at_pixel(0, 0) + "the disc has " + std::to_string(count) + " pixels, not " +
               std::to_string(sprite_disc_pixels);
    }
    return {};
}

std::string check_green_key(const png::Image& image) {
    int key_pixels = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = pixel(image, x, y);
            if (is_green_key(p)) {
                ++key_pixels;
                continue;
            }
            // A green a few steps off the key is drawn as a fringe instead of skipped.
            if (p[0] <= 16 && p[1] >= 224 && p[2] <= 16) {
                return at_pixel(x, y) + triplet(p) + " is nearly the green key (0, 255, 0): use the key or a clearly other colour";
            }
        }
    }
    // The count test below would catch this too, but a picture without any key most likely lacks
    // its background altogether, so it gets its own message.
    if (key_pixels == 0) return at_pixel(0, 0) + "no background: the picture holds no green key pixel (0, 255, 0)";
    if (key_pixels != title_key_pixels) {
        return at_pixel(0, 0) + "the background holds " + std::to_string(key_pixels) +
               " green key pixels (0, 255, 0), not " + std::to_string(title_key_pixels);
    }
    return {};
}

std::string check_gradient(const png::Image& image) {
    // Column 0 is enough because the header check has fixed the width at 1.
    for (int y = 0; y < floor_flat_rows; ++y) {
        const uint8_t* p = pixel(image, 0, y);
        if (p[0] != floor_colour[0] || p[1] != floor_colour[1] || p[2] != floor_colour[2]) {
            return at_pixel(0, y) + triplet(p) + " breaks the flat rows 0 to 160, which must be (27, 21, 66)";
        }
    }
    return {};
}

std::string check_flat_border(const png::Image& image) {
    const uint8_t* field = pixel(image, 0, 0);
    // One index walks all four edges, serving as x on two and as y on the others. This needs a
    // square tile, which the 64 by 64 entry gives; a wider one would be read past its last row.
    for (int i = 0; i < image.width; ++i) {
        const int edges[4][2] = {{i, 0}, {i, image.height - 1}, {0, i}, {image.width - 1, i}};
        for (const auto& e : edges) {
            const uint8_t* p = pixel(image, e[0], e[1]);
            if (p[0] != field[0] || p[1] != field[1] || p[2] != field[2]) {
                return at_pixel(e[0], e[1]) + triplet(p) + " differs from the border colour " + triplet(field) +
                       ": the tile would show a seam";
            }
        }
    }
    return {};
}

std::string check_font(const png::Image& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int v = *pixel(image, x, y);
            // Zero is empty and passes everywhere; the tests below apply to ink.
            if (v == 0) continue;
            const int column = x % font_cell_width;
            const int glyph = x / font_cell_width;
            if (v > font_brightest) {
                return at_pixel(x, y) + "intensity " + std::to_string(v) + " is above the font's brightest, " +
                       std::to_string(font_brightest);
            }
            // Tested before the cell column, so ink in columns 420 to 424 is reported as lying
            // past the last glyph. x = 369 is still glyph 36, column 9.
            if (glyph >= font_glyphs) return at_pixel(x, y) + "ink after the last glyph (columns 420 to 424 stay empty)";
            if (column == font_cell_width - 1) return at_pixel(x, y) + "ink in cell column 9, which stays empty";
            if (y == 0 || y == image.height - 1) return at_pixel(x, y) + "ink in cell row 0 or 12, which stay empty";
            if (glyph == font_space_glyph) return at_pixel(x, y) + "ink in the space glyph";
        }
    }
    return {};
}

std::string check_mask(const png::Image& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int v = *pixel(image, x, y);
            // The table's columns are inclusive. Row 0 holds {6, 13}, so columns 6 to 13 must be 0
            // and columns 0 to 5 and 14 to 19 must be 1. The header check keeps y within its 20
            // rows.
            const int expected = (x >= dot_mask_inside[y][0] && x <= dot_mask_inside[y][1]) ? 0 : 1;
            if (v != expected) {
                return at_pixel(x, y) + "value " + std::to_string(v) + ", the disc table holds " +
                       std::to_string(expected) + " here";
            }
        }
    }
    return {};
}

// A plain ASCII range, so the locale cannot let accented letters in.
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Splits CR LF text into its lines; the text must end with CR LF and hold no lone CR or LF.
std::string split_lines(const std::string& bytes, std::vector<std::string>& lines) {
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            // Also true for a CR that is the last byte, which the size test catches before bytes[i
            // + 1] is read.
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
                return at_line(static_cast<int>(lines.size()) + 1) + "a CR not followed by LF";
            }
            lines.push_back(line);
            line.clear();
            // Steps over the LF of the pair, so the branch below meets just those LFs that had no
            // CR.
            ++i;
        } else if (c == '\n') {
            return at_line(static_cast<int>(lines.size()) + 1) + "a LF without CR before it (lines end with CR LF)";
        } else {
            line += c;
        }
    }
    // Characters after the last CR LF are a fault. Input that ends properly adds no empty line at
    // the end, and empty input gives no lines and no fault; the line counts refuse it later.
    if (!line.empty()) return at_line(static_cast<int>(lines.size()) + 1) + "the text does not end with CR LF";
    return {};
}

std::string check_characters(const std::vector<std::string>& lines, const std::string& extra) {
    for (size_t n = 0; n < lines.size(); ++n) {
        for (size_t i = 0; i < lines[n].size(); ++i) {
            const char c = lines[n][i];
            if (is_lower(c) || extra.find(c) != std::string::npos) continue;
            char shown[16];
            // Shown as a decimal code, as the byte may be a control character or part of a UTF-8
            // sequence. The unsigned cast prints byte 0xE9 as 233 instead of a negative number.
            std::snprintf(shown, sizeof shown, "%d", static_cast<unsigned char>(c));
            return at_line(static_cast<int>(n) + 1) + "column " + std::to_string(i) + ": character " + shown +
                   " has no place in this text (allowed: a to z and \"" + extra + "\")";
        }
    }
    return {};
}

std::string check_greetings(const std::string& bytes) {
    std::vector<std::string> lines;
    if (std::string fault = split_lines(bytes, lines); !fault.empty()) return fault;
    if (std::string fault = check_characters(lines, " .,:"); !fault.empty()) return fault;
    int advance = 0;
    // Each character moves the scroll 12 pixels and each run adds 24 more. The sum is tested
    // before the single runs, so an overlong text is reported by its total.
    for (const std::string& line : lines) advance += 12 * static_cast<int>(line.size()) + 24;
    if (advance > greetings_advance_limit) {
        return at_line(static_cast<int>(lines.size())) + "the line advances " + std::to_string(advance) +
               " pixels, more than the scroll's " + std::to_string(greetings_advance_limit);
    }
    constexpr size_t runs = std::size(greetings_runs);
    // Bounded by both counts, so a text with missing or extra runs does not read past either list.
    // The count itself is compared after the loop, once the shared runs have matched.
    for (size_t n = 0; n < lines.size() && n < runs; ++n) {
        if (static_cast<int>(lines[n].size()) != greetings_runs[n]) {
            return at_line(static_cast<int>(n) + 1) + "run of " + std::to_string(lines[n].size()) +
                   " characters, the scroller's text has " + std::to_string(greetings_runs[n]) + " here";
        }
    }
    if (lines.size() != runs) {
        return at_line(static_cast<int>(lines.size())) + std::to_string(lines.size()) + " runs, not " +
               std::to_string(runs);
    }
    return {};
}

std::string check_credits(const std::string& bytes) {
    std::vector<std::string> lines;
    if (std::string fault = split_lines(bytes, lines); !fault.empty()) return fault;
    if (std::string fault = check_characters(lines, "0 .,"); !fault.empty()) return fault;
    int blanks = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        // Every line is exactly 24 characters, so a blank one must be 24 spaces; an empty line is
        // refused here.
        if (static_cast<int>(lines[n].size()) != credits_line_width) {
            return at_line(static_cast<int>(n) + 1) + std::to_string(lines[n].size()) + " characters, lines hold " +
                   std::to_string(credits_line_width);
        }
        // Blank means spaces alone: a line with a 0, a dot or a comma does not count.
        if (lines[n].find_first_not_of(' ') == std::string::npos) ++blanks;
    }
    if (static_cast<int>(lines.size()) != credits_lines) {
        return at_line(static_cast<int>(lines.size())) + std::to_string(lines.size()) + " lines, not " +
               std::to_string(credits_lines);
    }
    if (blanks != credits_blank_lines) {
        return at_line(1) + std::to_string(blanks) + " blank lines, not " + std::to_string(credits_blank_lines);
    }
    return {};
}

// The text kinds answer true as well, but load_asset branches off for them before any channel
// count is asked for.
bool is_rgb(AssetKind kind) { return kind != AssetKind::font && kind != AssetKind::mask; }

// Caught here so that libpng never gets to print its own second line about it.
bool has_png_signature(const std::string& path) {
    constexpr unsigned char signature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    // A file that is missing or shorter than 8 bytes fails the read and gives false. The
    // comparison goes through unsigned char, because 137 is negative where char is signed.
    return in && std::equal(std::begin(signature), std::end(signature), head,
                            [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

// Far above any asset, and the readers get only a regular file: a directory
// or device under an asset's name would throw inside them or never end.
constexpr std::uintmax_t source_size_cap = std::uintmax_t{16} << 20;

// Empty when path is a regular file of a sensible size, else ": " and why not.
std::string unreadable(const std::string& path) {
    // The error_code overloads report failure without throwing. status follows symbolic links, so
    // a link to a regular file is accepted.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "";  // the reader's own message follows
    if (std::filesystem::is_directory(status)) return ": is a directory";
    if (!std::filesystem::is_regular_file(status)) return ": not a regular file";
    // On failure file_size returns the largest uintmax_t, so a file whose size cannot be found is
    // refused here too.
    if (std::filesystem::file_size(path, error) > source_size_cap) return ": too large";
    return "";
}

}  // namespace

// The span points at a constant array with static lifetime, so it stays valid for the whole run.
std::span<const AssetEntry> asset_catalogue() { return catalogue; }

std::string check_header(const AssetEntry& entry, const png::Header& header) {
    // The match is exact: a colour picture with alpha has 4 channels and is refused, as is a grey
    // one where RGB is expected.
    const int channels = is_rgb(entry.kind) ? 3 : 1;
    if (header.channels != channels) {
        return std::string("pixel (0, 0): stored with ") + std::to_string(header.channels) + " channels, must be " +
               (channels == 3 ? "8-bit RGB without alpha" : "8-bit greyscale");
    }
    if (header.width != entry.width || header.height != entry.height) {
        return "pixel (0, 0): size " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               ", must be " + std::to_string(entry.width) + "x" + std::to_string(entry.height);
    }
    return {};
}

std::string check_image(const AssetEntry& entry, const png::Image& image) {
    // Repeated although load_asset has already tested the header, so that a direct caller cannot
    // send an image of another size into the loops below.
    if (std::string fault = check_header(entry, {image.width, image.height, image.channels}); !fault.empty()) {
        return fault;
    }
    switch (entry.kind) {
    case AssetKind::sprite:
        // The key comes first, because the disc check treats every pixel that is not visible as
        // background.
        if (std::string fault = check_triplet_key(image); !fault.empty()) return fault;
        return check_sprite_disc(image);
    case AssetKind::logo: return check_triplet_key(image);
    case AssetKind::title: return check_green_key(image);
    case AssetKind::gradient: return check_gradient(image);
    case AssetKind::texture_flat: return check_flat_border(image);
    // This texture has no rule beyond its size and channels.
    case AssetKind::texture: return {};
    case AssetKind::font: return check_font(image);
    case AssetKind::mask: return check_mask(image);
    case AssetKind::greetings:
    case AssetKind::credits: break;
    }
    // Reached by the text kinds, and by a kind added to the enum without a case of its own.
    return "pixel (0, 0): a text asset cannot be an image";
}

std::string check_text(const AssetEntry& entry, const std::string& bytes) {
    // Searches for a char on purpose: the literal "\0" would act as an empty string and match at
    // 0. The position is a byte offset, as lines have not been split yet.
    if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
        return "byte " + std::to_string(nul) + ": a NUL inside the text (the packer adds the one at the end)";
    }
    if (entry.kind == AssetKind::greetings) return check_greetings(bytes);
    if (entry.kind == AssetKind::credits) return check_credits(bytes);
    return "line 1: an image asset cannot be a text";
}

// stored changes only on success; on failure it keeps its old content and error holds the path
// with the reason.
bool load_asset(const std::string& assets_dir, const AssetEntry& entry, std::vector<uint8_t>& stored,
                std::string& error) {
    const std::string path = assets_dir + "/" + entry.file;
    // Comes before any open, since the stream and PNG readers below expect a regular file.
    if (std::string fault = unreadable(path); !fault.empty()) {
        error = path + ": cannot be read" + fault;
        return false;
    }
    if (entry.kind == AssetKind::greetings || entry.kind == AssetKind::credits) {
        // Binary mode keeps CR LF intact on systems that translate line ends; split_lines would
        // otherwise see lone LFs.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path + ": cannot be read";
            return false;
        }
        // The braces matter: with parentheses this could be parsed as a function declaration.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (std::string fault = check_text(entry, bytes); !fault.empty()) {
            error = path + ": " + fault;
            return false;
        }
        // Stored without a terminating NUL and with its CR LF pairs still in place.
        stored.assign(bytes.begin(), bytes.end());
        return true;
    }
    // has_png_signature returns false for an unopened file as well, so this probe keeps "cannot be
    // read" apart from "not a PNG file".
    if (std::ifstream probe(path, std::ios::binary); !probe) {
        error = path + ": cannot be read";
        return false;
    }
    if (!has_png_signature(path)) {
        error = path + ": not a PNG file";
        return false;
    }
    png::Image image;
    // The size is checked on the header, so a file claiming a huge image costs nothing.
    const auto header_fault = [&](const png::Header& header) {
        const std::string fault = check_header(entry, header);
        // An empty result means the header passes. The path is added here because a failed
        // png::read leads straight to return false, which adds nothing to the message.
        return fault.empty() ? fault : path + ": " + fault;
    };
    if (!png::read(path, image, error, header_fault)) return false;
    if (std::string fault = check_image(entry, image); !fault.empty()) {
        error = path + ": " + fault;
        return false;
    }
    // Just the pixel bytes are kept, row by row, with 3 bytes a pixel or 1 for the font and mask;
    // the dimensions remain in the catalogue. The image is local, so its buffer can be moved out.
    stored = std::move(image.pixels);
    return true;
}

}  // namespace tavir::pack
