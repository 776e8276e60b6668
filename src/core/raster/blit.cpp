#include "blit.hpp"

#include <algorithm>
#include <array>

#include "core/assets/assets.hpp"
#include "scaled_box.hpp"

namespace tavir {
namespace {

constexpr uint32_t title_key = 0x0000FF00;
constexpr uint32_t fourth_byte = 0xFF000000;

uint32_t rgb_word(const uint8_t* triplet) {
    return uint32_t{triplet[0]} << 16 | uint32_t{triplet[1]} << 8 | triplet[2];
}

// Triplet key: only pixels with red and green both non-zero are drawn.
bool triplet_visible(const uint8_t* triplet) { return triplet[0] != 0 && triplet[1] != 0; }

// A sprite as two masks a pixel, so drawing is frame = (frame & keep) | rgb
// without a branch: keep is the fourth byte where the pixel is drawn and the
// whole word where it is keyed out, rgb the pixel's colour or 0. About three
// times faster than testing the triplets, and the lattice draws 250 a frame.
// Rows are padded to sprite_stride words with a keyed-out word, which leaves
// the frame as it is: a whole padded row is five full vector steps, where 19
// words took four and three single ones.
constexpr int sprite_stride = 20;
struct SpriteWords {
    std::array<uint32_t, ball_size * sprite_stride> keep;
    std::array<uint32_t, ball_size * sprite_stride> rgb;
};

// count triplets as keep and colour masks.
void convert_keyed(const uint8_t* triplets, int count, uint32_t* keep, uint32_t* rgb) {
    for (int k = 0; k < count; ++k) {
        const uint8_t* triplet = triplets + 3 * k;
        const bool visible = triplet_visible(triplet);
        keep[k] = visible ? fourth_byte : 0xFFFFFFFFu;
        rgb[k] = visible ? rgb_word(triplet) : 0;
    }
}

void convert_sprite(const uint8_t* sprite, SpriteWords& words) {
    words.keep.fill(0xFFFFFFFFu);
    words.rgb.fill(0);
    for (int i = 0; i < ball_size; ++i) {
        convert_keyed(sprite + 3 * ball_size * i, ball_size, words.keep.data() + sprite_stride * i,
                      words.rgb.data() + sprite_stride * i);
    }
}

// The two built-in sprites are constant, so the start-up converts them once.
SpriteWords ball_words{};
SpriteWords reflection_words{};
bool sprite_masks_built = false;

const SpriteWords* built_in_sprite_words(const uint8_t* sprite) {
    if (!sprite_masks_built) return nullptr;
    if (sprite == ball_sprite.data()) return &ball_words;
    if (sprite == reflection_sprite.data()) return &reflection_words;
    return nullptr;
}

void draw_sprite_words(Frame& frame, const SpriteWords& words, int32_t cx, int32_t cy) {
    // Sprites never touch the frame's outermost rows and columns.
    const int64_t left = int64_t{cx} - 9;
    const int64_t top = int64_t{cy} - 9;
    const int64_t first_row = std::max<int64_t>(0, 1 - top);
    const int64_t end_row = std::min<int64_t>(ball_size, frame_height - 1 - top);
    const int64_t first_col = std::max<int64_t>(0, 1 - left);
    const int64_t end_col = std::min<int64_t>(ball_size, frame_width - 1 - left);
    if (first_col >= end_col) return;
    if (first_col == 0 && left + sprite_stride <= frame_width) {
        // Whole padded rows: the pad word lands on column 319 at most.
        for (int64_t i = first_row; i < end_row; ++i) {
            uint32_t* row = &frame.at(static_cast<int>(left), static_cast<int>(top + i));
            const uint32_t* keep = words.keep.data() + i * sprite_stride;
            const uint32_t* rgb = words.rgb.data() + i * sprite_stride;
            for (int n = 0; n < sprite_stride; ++n) row[n] = (row[n] & keep[n]) | rgb[n];
        }
        return;
    }
    for (int64_t i = first_row; i < end_row; ++i) {
        uint32_t* row = &frame.at(static_cast<int>(left + first_col), static_cast<int>(top + i));
        const int64_t base = i * sprite_stride + first_col;
        for (int64_t n = 0; n < end_col - first_col; ++n) row[n] = (row[n] & words.keep[base + n]) | words.rgb[base + n];
    }
}

}  // namespace

void draw_gradient(Frame& frame) {
    for (int y = 0; y < frame_height; ++y) {
        const uint32_t colour = rgb_word(&floor_gradient[3 * y]);
        uint32_t* row = &frame.at(0, y);
        for (int x = 0; x < frame_width; ++x) row[x] = (row[x] & fourth_byte) | colour;
    }
}

void fill_gradient(Frame& frame) {
    for (int y = 0; y < frame_height; ++y) {
        uint32_t* row = &frame.at(0, y);
        std::fill(row, row + frame_width, rgb_word(&floor_gradient[3 * y]));
    }
}

void build_sprite_masks() {
    convert_sprite(ball_sprite.data(), ball_words);
    convert_sprite(reflection_sprite.data(), reflection_words);
    sprite_masks_built = true;
}

void draw_sprite(Frame& frame, const uint8_t* sprite, int32_t cx, int32_t cy) {
    if (const SpriteWords* words = built_in_sprite_words(sprite)) {
        draw_sprite_words(frame, *words, cx, cy);
        return;
    }
    SpriteWords words;
    convert_sprite(sprite, words);
    draw_sprite_words(frame, words, cx, cy);
}

void draw_logo(Frame& frame) {
    // (320 - 193) / 2 and (200 - 49) / 2: the logo lies wholly inside the frame.
    constexpr int logo_left = 63;
    constexpr int logo_top = 75;
    // The logo as keep and colour masks, as the sprites are, made on first
    // use: the triplet tests branched on every pixel, 7 us a frame against 2
    // for these rows, which the compiler vectorises (BM_Logo).
    struct LogoWords {
        std::array<uint32_t, logo_width * logo_height> keep;
        std::array<uint32_t, logo_width * logo_height> rgb;
    };
    static const LogoWords words = [] {
        LogoWords built{};
        convert_keyed(group_logo.data(), logo_width * logo_height, built.keep.data(), built.rgb.data());
        return built;
    }();
    for (int i = 0; i < logo_height; ++i) {
        uint32_t* row = &frame.at(logo_left, logo_top + i);
        const uint32_t* keep = words.keep.data() + i * logo_width;
        const uint32_t* rgb = words.rgb.data() + i * logo_width;
        for (int j = 0; j < logo_width; ++j) row[j] = (row[j] & keep[j]) | rgb[j];
    }
}

namespace {

// whole_words: the frame is taken for cleared, so the key selects 0 and every
// word outside the image is written 0.
template <bool whole_words>
void scaled_image_into(Frame& frame, const uint32_t* image, int32_t cx, int32_t cy, int32_t src_w, int32_t src_h,
                       int32_t dst_w, int32_t dst_h) {
    const ScaledBox box = clip_scaled_box(cx, cy, src_w, src_h, dst_w, dst_h);
    if (box.empty()) {
        if constexpr (whole_words) frame.pixels.fill(0);
        return;
    }
    const int64_t u_start = box.first_col * box.u_step;
    const int64_t count = box.end_col - box.first_col;
    const int64_t first_x = box.left + box.first_col;
    const int64_t first_y = box.top + box.first_row;
    const int64_t end_y = box.top + box.end_row;
    if constexpr (whole_words) {
        std::fill(frame.pixels.begin(), frame.pixels.begin() + first_y * frame_width, 0u);
        std::fill(frame.pixels.begin() + end_y * frame_width, frame.pixels.end(), 0u);
    }
    // Scaled columns: each visible column's source column, once a call, so
    // the rows below are a keyed select without a branch a pixel. Testing the
    // key with a branch cost the title's scaled frames 1200 mispredictions.
    std::array<int32_t, frame_width> source_column;
    const bool scaled = box.u_step != 65536;
    if (scaled) {
        int64_t u = u_start;
        for (int64_t n = 0; n < count; ++n, u += box.u_step) source_column[static_cast<size_t>(n)] = static_cast<int32_t>(u >> 16);
    }
    int64_t v = box.first_row * box.v_step;
    for (int64_t i = box.first_row; i < box.end_row; ++i, v += box.v_step) {
        const uint32_t* source_row = image + (v >> 16) * src_w;
        uint32_t* row = &frame.at(0, static_cast<int>(box.top + i));
        uint32_t* out = row + first_x;
        if constexpr (whole_words) {
            std::fill(row, out, 0u);
            std::fill(out + count, row + frame_width, 0u);
        }
        const uint32_t* source = source_row + (u_start >> 16);
        std::array<uint32_t, frame_width> words;
        if (scaled) {
            // The row's words gathered first, then the same keyed copy as
            // unscaled, which the compiler vectorises; in one loop it made the
            // key a branch again.
            for (int64_t n = 0; n < count; ++n) words[static_cast<size_t>(n)] = source_row[source_column[static_cast<size_t>(n)]];
            source = words.data();
        }
        // A plain keyed copy, which the compiler vectorises.
        for (int64_t n = 0; n < count; ++n) out[n] = source[n] != title_key ? source[n] : whole_words ? 0u : out[n];
    }
}

}  // namespace

void draw_scaled_image(Frame& frame, const uint32_t* image, int32_t cx, int32_t cy,
                       int32_t src_w, int32_t src_h, int32_t dst_w, int32_t dst_h) {
    scaled_image_into<false>(frame, image, cx, cy, src_w, src_h, dst_w, dst_h);
}

void fill_scaled_image(Frame& frame, const uint32_t* image, int32_t cx, int32_t cy,
                       int32_t src_w, int32_t src_h, int32_t dst_w, int32_t dst_h) {
    scaled_image_into<true>(frame, image, cx, cy, src_w, src_h, dst_w, dst_h);
}

}  // namespace tavir
