// Where the picture goes on every shape of output the show meets, and the
// size a fresh window takes on common desktops.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/picture/picture_placement.hpp"

namespace tavir {
namespace {

struct PlaceCase {
    const char* name;
    int output_w, output_h;
    PictureShape shape;
    Placement expected;
    bool filtered;
};

class PlacePicture : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacePicture, CentresTheLargestPictureOfItsShape) {
    const PlaceCase& c = GetParam();
    const Placement p = place_picture(320, 200, c.output_w, c.output_h, c.shape);
    EXPECT_EQ((std::array<int, 6>{p.x, p.y, p.w, p.h, p.prescale_x, p.prescale_y}),
              (std::array<int, 6>{c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.expected.prescale_x,
                                  c.expected.prescale_y}));
    EXPECT_EQ(needs_filter(p, 320, 200), c.filtered);
}

constexpr auto square = PictureShape::square;
constexpr auto four_by_three = PictureShape::four_by_three;

INSTANTIATE_TEST_SUITE_P(
    Outputs, PlacePicture,
    ::testing::Values(
        PlaceCase{"square_window_3x", 960, 600, square, {0, 0, 960, 600, 3, 3}, false},
        // 1920x1080: 5x, not the 5.4x that would give rows of 5 and 6 pixels.
        PlaceCase{"square_1080p", 1920, 1080, square, {160, 40, 1600, 1000, 5, 5}, false},
        PlaceCase{"square_1280x1024", 1280, 1024, square, {0, 112, 1280, 800, 4, 4}, false},
        PlaceCase{"square_resized_window", 1001, 699, square, {20, 49, 960, 600, 3, 3}, false},
        PlaceCase{"square_a_pixel_short_of_4x", 1279, 800, square, {159, 100, 960, 600, 3, 3}, false},
        PlaceCase{"square_4x_exactly", 1280, 800, square, {0, 0, 1280, 800, 4, 4}, false},
        PlaceCase{"square_below_1x_keeps_its_shape", 200, 100, square, {20, 0, 160, 100, 1, 1}, true},
        PlaceCase{"square_below_1x_tall", 160, 400, square, {0, 150, 160, 100, 1, 1}, true},
        // 4:3 at 1080p: 1440x1080, from 1600x1200, one blended column or row at most per pixel edge.
        PlaceCase{"four_by_three_1080p", 1920, 1080, four_by_three, {240, 0, 1440, 1080, 5, 6}, true},
        PlaceCase{"four_by_three_1280x1024", 1280, 1024, four_by_three, {0, 32, 1280, 960, 4, 5}, true},
        // A 4:3 monitor is filled, as the mode once filled it.
        PlaceCase{"four_by_three_on_4_by_3", 1024, 768, four_by_three, {0, 0, 1024, 768, 4, 4}, true},
        PlaceCase{"four_by_three_window_3x", 960, 720, four_by_three, {0, 0, 960, 720, 3, 4}, true},
        PlaceCase{"four_by_three_tall_output", 640, 1000, four_by_three, {0, 260, 640, 480, 2, 3}, true},
        // Where 4:3 comes out at whole multiples each way, no filter is needed.
        PlaceCase{"four_by_three_16_by_10", 1920, 1200, four_by_three, {160, 0, 1600, 1200, 5, 6}, false},
        PlaceCase{"empty_output", 0, 0, square, {0, 0, 0, 0, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowCase {
    const char* name;
    int usable_w, usable_h;
    PictureShape shape;
    WindowSize expected;
};

class FreshWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FreshWindow, TakesTheLargestMultipleThatFitsTwoThirdsOfTheDesktop) {
    const WindowCase& c = GetParam();
    const WindowSize size = fresh_window_size(320, 200, c.usable_w, c.usable_h, c.shape);
    EXPECT_EQ(size.w, c.expected.w);
    EXPECT_EQ(size.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FreshWindow,
    ::testing::Values(WindowCase{"square_1080p", 1920, 1040, square, {960, 600}},
                      WindowCase{"square_4k", 3840, 2160, square, {2240, 1400}},
                      WindowCase{"square_1280x1024", 1280, 1024, square, {640, 400}},
                      // Exactly two thirds still fits: 1440x900 * 2/3 is 960x600.
                      WindowCase{"square_at_two_thirds", 1440, 900, square, {960, 600}},
                      WindowCase{"square_small_desktop_still_1x", 400, 300, square, {320, 200}},
                      WindowCase{"four_by_three_1080p", 1920, 1080, four_by_three, {960, 720}},
                      WindowCase{"four_by_three_4k", 3840, 2160, four_by_three, {1920, 1440}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
