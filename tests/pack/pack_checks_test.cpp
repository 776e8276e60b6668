// The packer's rules: each fixture is a sound source with one fault planted in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "asset_checks.hpp"

namespace tavir::pack {
namespace {

// Throws on an unknown name, so a misspelt asset in a case table fails its own test instead of
// running the checks on another entry.
const AssetEntry& entry_named(const std::string& name) {
    for (const AssetEntry& entry : asset_catalogue()) {
        if (entry.name == name) return entry;
    }
    throw std::runtime_error("no asset " + name);
}

// Pixels are stored row by row with their channels interleaved, so pixel (x, y) starts at (y *
// width + x) * channels. The fill value goes into every channel.
png::Image blank(int w, int h, int channels, uint8_t fill = 0) {
    png::Image image;
    image.width = w;
    image.height = h;
    image.channels = channels;
    image.pixels.assign(static_cast<size_t>(w) * h * channels, fill);
    return image;
}

// Only for images with three channels, as the offset counts 3 bytes a pixel. The caller keeps x
// and y inside the image.
void put(png::Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 3;
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// The counterpart of put for one-channel images; on an RGB image the offset would land on the
// wrong pixel.
void put_value(png::Image& image, int x, int y, uint8_t v) { image.pixels[static_cast<size_t>(y) * image.width + x] = v; }

// 295 pixels: one row below the middle is a step wider than its mirror above.
png::Image sound_sprite() {
    // All widths are odd, so (19 - width) / 2 centres each row exactly: width 7 starts at column 6
    // and ends at 12, the span the narrow-cap case expects in the last row.
    constexpr int widths[19] = {7, 11, 13, 15, 17, 17, 19, 19, 19, 19, 19, 19, 19, 19, 17, 15, 13, 11, 7};
    png::Image image = blank(19, 19, 3);
    for (int y = 0; y < 19; ++y) {
        const int left = (19 - widths[y]) / 2;
        // Red and green are both above 0 in each lit pixel. Cases that zero one or both of them
        // while blue stays lit must be refused.
        for (int x = left; x < left + widths[y]; ++x) put(image, x, y, 10, 20, 30);
    }
    return image;
}

png::Image sound_logo() {
    png::Image image = blank(193, 49, 3);
    // One barely lit pixel with red and green both present is enough for a sound logo.
    put(image, 100, 20, 1, 1, 0);
    return image;
}

// 17878 background pixels: the rows above 71 and the first 199 of row 71; the
// rest black but for one dark green, which is far enough off the key.
png::Image sound_title() {
    png::Image image = blank(249, 160, 3);
    // The last pixel, (248, 159), stays black, so a case can turn it into one key pixel too many,
    // while blacking out (0, 0) makes one too few.
    for (int i = 0; i < 17878; ++i) put(image, i % 249, i / 249, 0, 255, 0);
    put(image, 11, 100, 0, 200, 0);
    return image;
}

png::Image sound_gradient() {
    png::Image image = blank(1, 200, 3);
    for (int y = 0; y < 200; ++y) put(image, 0, y, 27, 21, 66);
    // Rows 0 to 160 have to share one colour. The matching case changes row 160, the last one
    // under that rule, by a single step of red.
    put(image, 0, 199, 245, 229, 210);
    return image;
}

png::Image sound_texture() {
    png::Image image = blank(64, 64, 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) put(image, x, y, 79, 65, 101);
    }
    // The highlight sits away from the edges because texture_a_rgb may not have a stray colour on
    // its border. The same image with a changed border pixel is still sound as texture_b_rgb.
    put(image, 30, 30, 255, 255, 255);
    return image;
}

png::Image sound_font() {
    png::Image image = blank(425, 13, 1);
    // Each glyph cell is 10 pixels wide, so 42 cells fill columns 0 to 419 and leave 420 to 424 as
    // a tail that must stay empty.
    for (int g = 0; g < 42; ++g) {
        // Cell 36 is the space and has to be empty; the font_space case marks its column 364,
        // which is 10 * 36 + 4. The value 13 used elsewhere is the brightest allowed, as 14 is
        // refused.
        if (g != 36) put_value(image, 10 * g + 4, 6, 13);
    }
    // Column 8 and row 11 are the last usable ones, next to the column 9 and row 12 that must be
    // empty. This catches a check that is one pixel too strict.
    put_value(image, 8, 11, 5);
    return image;
}

png::Image sound_mask() {
    // First and last inside column of each row, both inclusive. The outline is not symmetric, so
    // it is listed instead of computed.
    constexpr int inside[20][2] = {{6, 13}, {4, 14}, {3, 16}, {2, 17}, {1, 17}, {1, 18}, {0, 18},
                                   {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 18},
                                   {1, 18}, {2, 17}, {2, 17}, {3, 16}, {5, 15}, {7, 12}};
    // Outside is 1 and inside is 0, hence the fill of 1 before the spans are cleared.
    png::Image image = blank(20, 20, 1, 1);
    for (int y = 0; y < 20; ++y) {
        for (int x = inside[y][0]; x <= inside[y][1]; ++x) put_value(image, x, y, 0);
    }
    return image;
}

// One row of the image table. The image is made by a function, so each case plants its fault in a
// fresh copy and no case can affect another.
struct ImageCase {
    const char* label;
    const char* asset;
    std::function<png::Image()> make;
    const char* fault;  // substrings the one-line message must hold; "" = sound
    const char* rule;
};

class ImageRules : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageRules, NamesThePixelAndTheRule) {
    const ImageCase& c = GetParam();
    const std::string fault = check_image(entry_named(c.asset), c.make());
    // A sound case demands an exactly empty answer, so a rule that has become too strict fails
    // here, while a faulty case only looks for its two substrings.
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(fault, "");
        return;
    }
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.rule), std::string::npos) << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
}

// Faults sit on the edge of a rule where possible, so that a limit off by one is noticed. The
// reported pixel is not always the changed one: blacking out (9, 5) is reported at (10, 5), where
// the row resumes, and blacking out (6, 18) at (7, 18), where the shortened row now starts. The
// wide-row case lights both ends of row 4, which leaves the row centred and unbroken, so only the
// total gives it away: 295 + 2 = 297.
const ImageCase image_cases[] = {
    {"sprite_sound", "ball_sprite", sound_sprite, "", ""},
    {"sprite_blue_only", "ball_sprite", [] { auto i = sound_sprite(); put(i, 9, 9, 0, 0, 90); return i; },
     "pixel (9, 9)", "black key"},
    {"sprite_red_without_green", "reflection_sprite", [] { auto i = sound_sprite(); put(i, 3, 8, 200, 0, 90); return i; },
     "pixel (3, 8)", "red and green"},
    {"sprite_gap", "ball_sprite", [] { auto i = sound_sprite(); put(i, 9, 5, 0, 0, 0); return i; },
     "pixel (10, 5)", "gap"},
    {"sprite_narrow_cap", "ball_sprite", [] { auto i = sound_sprite(); put(i, 6, 18, 0, 0, 0); return i; },
     "pixel (7, 18)", "columns 6 to 12"},
    {"sprite_wide_row", "ball_sprite",
     [] { auto i = sound_sprite(); put(i, 0, 4, 9, 9, 9); put(i, 18, 4, 9, 9, 9); return i; },
     "297 pixels", "not 295"},
    {"sprite_grey_mode", "ball_sprite", [] { return blank(19, 19, 1); }, "1 channels", "RGB"},
    {"sprite_with_alpha", "ball_sprite", [] { return blank(19, 19, 4); }, "4 channels", "without alpha"},
    {"logo_sound", "group_logo", sound_logo, "", ""},
    {"logo_green_without_red", "group_logo", [] { auto i = sound_logo(); put(i, 192, 48, 0, 200, 90); return i; },
     "pixel (192, 48)", "black key"},
    {"logo_wrong_size", "group_logo", [] { return blank(192, 49, 3); }, "size 192x49", "193x49"},
    {"title_sound", "title_picture_rgb", sound_title, "", ""},
    {"title_nearly_key", "title_picture_rgb", [] { auto i = sound_title(); put(i, 248, 159, 0, 254, 0); return i; },
     "pixel (248, 159)", "green key"},
    {"title_without_background", "title_picture_rgb", [] { return blank(249, 160, 3); }, "no background", "(0, 255, 0)"},
    {"title_key_pixel_more", "title_picture_rgb", [] { auto i = sound_title(); put(i, 248, 159, 0, 255, 0); return i; },
     "holds 17879 green key pixels", "17878"},
    {"title_key_pixel_fewer", "title_picture_rgb", [] { auto i = sound_title(); put(i, 0, 0, 0, 0, 0); return i; },
     "holds 17877 green key pixels", "17878"},
    {"gradient_sound", "floor_gradient", sound_gradient, "", ""},
    {"gradient_last_flat_row", "floor_gradient", [] { auto i = sound_gradient(); put(i, 0, 160, 28, 21, 66); return i; },
     "pixel (0, 160)", "rows 0 to 160"},
    {"gradient_wide", "floor_gradient", [] { return blank(2, 200, 3); }, "size 2x200", "1x200"},
    {"texture_a_sound", "texture_a_rgb", sound_texture, "", ""},
    {"texture_a_border", "texture_a_rgb", [] { auto i = sound_texture(); put(i, 63, 10, 79, 65, 100); return i; },
     "pixel (63, 10)", "seam"},
    {"texture_b_any_border", "texture_b_rgb", [] { auto i = sound_texture(); put(i, 63, 10, 1, 2, 3); return i; }, "", ""},
    {"font_sound", "font_strip", sound_font, "", ""},
    {"font_too_bright", "font_strip", [] { auto i = sound_font(); put_value(i, 14, 6, 14); return i; },
     "pixel (14, 6)", "brightest"},
    {"font_column_9", "font_strip", [] { auto i = sound_font(); put_value(i, 19, 5, 6); return i; },
     "pixel (19, 5)", "column 9"},
    {"font_row_0", "font_strip", [] { auto i = sound_font(); put_value(i, 3, 0, 6); return i; },
     "pixel (3, 0)", "row 0 or 12"},
    {"font_row_12", "font_strip", [] { auto i = sound_font(); put_value(i, 3, 12, 6); return i; },
     "pixel (3, 12)", "row 0 or 12"},
    {"font_tail", "font_strip", [] { auto i = sound_font(); put_value(i, 420, 6, 6); return i; },
     "pixel (420, 6)", "420 to 424"},
    {"font_space", "font_strip", [] { auto i = sound_font(); put_value(i, 364, 6, 6); return i; },
     "pixel (364, 6)", "space"},
    {"font_rgb", "font_strip", [] { return blank(425, 13, 3); }, "3 channels", "greyscale"},
    {"mask_sound", "dot_mask", sound_mask, "", ""},
    {"mask_inside_edge", "dot_mask", [] { auto i = sound_mask(); put_value(i, 6, 0, 1); return i; },
     "pixel (6, 0)", "holds 0"},
    {"mask_outside_edge", "dot_mask", [] { auto i = sound_mask(); put_value(i, 13, 19, 0); return i; },
     "pixel (13, 19)", "holds 1"},
    {"mask_other_outside_value", "dot_mask", [] { auto i = sound_mask(); put_value(i, 0, 0, 255); return i; },
     "pixel (0, 0)", "value 255"},
};

// The label becomes part of the test name, so labels must be unique within the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pack, ImageRules, ::testing::ValuesIn(image_cases),
                         [](const auto& info) { return std::string(info.param.label); });

std::string sound_greetings() {
    std::string text;
    for (int run : {70, 65, 80, 72, 77, 33}) text += std::string(static_cast<size_t>(run - 2), 'q') + ".:" + "\r\n";
    return text;
}

std::string sound_credits() {
    std::string text;
    for (int n = 0; n < 67; ++n) {
        text += (n % 3 == 0 && n < 63 ? std::string(24, ' ') : std::string("   vosk, mirt and 0.    ")) + "\r\n";
    }
    return text;
}

// Same scheme as ImageCase, with the source text in place of an image; an empty fault again marks
// a sound case.
struct TextCase {
    const char* label;
    const char* asset;
    std::function<std::string()> make;
    const char* fault;
    const char* rule;
};

class TextRules : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRules, NamesTheLineAndTheRule) {
    const TextCase& c = GetParam();
    const std::string fault = check_text(entry_named(c.asset), c.make());
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(fault, "");
        return;
    }
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.rule), std::string::npos) << fault;
}

const TextCase text_cases[] = {
    {"greetings_sound", "greetings_text", sound_greetings, "", ""},
    {"greetings_capital", "greetings_text", [] { auto t = sound_greetings(); t[73] = 'Q'; return t; },
     "line 2: column 1", "character 81"},
    {"greetings_digit", "greetings_text", [] { auto t = sound_greetings(); t[5] = '1'; return t; },
     "line 1", "character 49"},
    {"greetings_lone_cr", "greetings_text", [] { auto t = sound_greetings(); t[10] = '\r'; return t; },
     "line 1", "CR not followed by LF"},
    {"greetings_lone_lf", "greetings_text", [] { auto t = sound_greetings(); t[10] = '\n'; return t; },
     "line 1", "LF without CR"},
    {"greetings_no_final_crlf", "greetings_text", [] { auto t = sound_greetings(); t.resize(t.size() - 2); return t; },
     "line 6", "does not end with CR LF"},
    {"greetings_nul", "greetings_text", [] { auto t = sound_greetings(); t[20] = '\0'; return t; }, "byte 20", "NUL"},
    {"greetings_run_moved", "greetings_text",
     [] { auto t = sound_greetings(); t.erase(100, 1); t.insert(5, 1, 'q'); return t; }, "line 1: run of 71", "70"},
    {"greetings_too_long", "greetings_text", [] { return sound_greetings() + std::string(5, 'q') + "\r\n"; },
     "advances 4992", "4960"},
    {"credits_sound", "credits_text", sound_credits, "", ""},
    {"credits_long_line", "credits_text", [] { auto t = sound_credits(); t.insert(26 * 4, 1, 'a'); return t; },
     "line 5: 25 characters", "24"},
    {"credits_extra_line", "credits_text", [] { return sound_credits() + std::string(24, ' ') + "\r\n"; },
     "68 lines", "67"},
    {"credits_blank_count", "credits_text", [] { auto t = sound_credits(); t.replace(0, 4, "   a"); return t; },
     "20 blank lines", "21"},
    {"credits_digit_one", "credits_text", [] { auto t = sound_credits(); t[26 + 3] = '1'; return t; },
     "line 2: column 3", "character 49"},
    {"credits_colon", "credits_text", [] { auto t = sound_credits(); t[26 + 3] = ':'; return t; },
     "line 2", "character 58"},
};

// Sharing the prefix Pack with the image cases is fine, since the fixture class is also part of
// the test name.
INSTANTIATE_TEST_SUITE_P(Pack, TextRules, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tavir::pack
