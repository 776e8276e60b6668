// Blank stand-ins until the packer writes the real data.
#include "assets/assets.hpp"

namespace tavir {

// A namespace-scope const is local to its source file by default; the extern declarations in
// assets.hpp give these arrays external linkage, so that include must stay.
const std::array<uint8_t, 19 * 19 * 3> ball_sprite{};
const std::array<uint8_t, 19 * 19 * 3> reflection_sprite{};
const std::array<uint8_t, 200 * 3> floor_gradient{};
const std::array<uint8_t, 193 * 49 * 3> group_logo{};
const std::array<uint8_t, 249 * 160 * 3> title_picture_rgb{};
const std::array<uint8_t, 64 * 64 * 3> texture_a_rgb{};
const std::array<uint8_t, 64 * 64 * 3> texture_b_rgb{};
const std::array<uint8_t, 425 * 13> font_strip{};
const std::array<uint8_t, 20 * 20> dot_mask{};
// The extra element holds the ending NUL, which the length leaves out.
const std::array<char, greetings_length + 1> greetings_text{};
const std::array<char, credits_length + 1> credits_text{};

}  // namespace tavir
