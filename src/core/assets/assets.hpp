// The show's built-in art, font, mask and texts, packed from assets/ at build time.
#pragma once

#include <array>
#include <cstdint>

namespace tavir {

constexpr int ball_size = 19;
constexpr int logo_width = 193;
constexpr int logo_height = 49;
constexpr int font_strip_width = 425;
constexpr int font_strip_height = 13;
constexpr int dot_mask_size = 20;
constexpr int greetings_length = 409;
constexpr int credits_length = 1742;

// RGB triplets, row-major, no gap between rows.
extern const std::array<uint8_t, 19 * 19 * 3> ball_sprite;
extern const std::array<uint8_t, 19 * 19 * 3> reflection_sprite;
extern const std::array<uint8_t, 200 * 3> floor_gradient;
extern const std::array<uint8_t, 193 * 49 * 3> group_logo;
extern const std::array<uint8_t, 249 * 160 * 3> title_picture_rgb;
extern const std::array<uint8_t, 64 * 64 * 3> texture_a_rgb;
extern const std::array<uint8_t, 64 * 64 * 3> texture_b_rgb;

// Intensities 0..15, one byte a pixel.
extern const std::array<uint8_t, 425 * 13> font_strip;
// 1 = outside the disc.
extern const std::array<uint8_t, 20 * 20> dot_mask;

// CR LF lines, NUL-ended.
extern const std::array<char, greetings_length + 1> greetings_text;
extern const std::array<char, credits_length + 1> credits_text;

}  // namespace tavir
