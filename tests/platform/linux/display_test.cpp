// Where the display puts the picture, and which SDL video drivers it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sdl_display.hpp"
#include "sdl_message_box.hpp"
#include "sdl_video.hpp"

// In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
// the process ends, some in libraries already unloaded, so no suppression
// can name them. Leaks of our own are the other tests' to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace tavir {
namespace {

struct PlacementCase {
    int output_w, output_h;
    bool windowed;
    Placement expected;
};

TEST(DisplayPlacement, WindowedKeepsSquarePixelsAndWholeMultiples) {
    const PlacementCase cases[] = {
        {960, 600, true, {0, 0, 960, 600}},     // the opening size, 3x
        {1000, 700, true, {20, 50, 960, 600}},  // room for 3x only
        {1280, 800, true, {0, 0, 1280, 800}},   // 4x exactly
        {1279, 800, true, {159, 100, 960, 600}},  // a pixel short of 4x
        {640, 1000, true, {0, 300, 640, 400}},  // tall window, 2x, bars above and below
        {320, 200, true, {0, 0, 320, 200}},
        {160, 200, true, {0, 50, 160, 100}},  // less than 1x: fit, shape kept
        {320, 100, true, {80, 0, 160, 100}},
    };
    for (const PlacementCase& c : cases) {
        const Placement p = place_picture(320, 200, c.output_w, c.output_h, c.windowed);
        EXPECT_EQ(p.x, c.expected.x) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.y, c.expected.y) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.w, c.expected.w) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.h, c.expected.h) << c.output_w << "x" << c.output_h;
    }
}

TEST(DisplayPlacement, FullScreenTakesTheShapeOfA4To3Monitor) {
    const PlacementCase cases[] = {
        {1024, 768, false, {0, 0, 1024, 768}},      // a 4:3 monitor: filled, pixels 1.2x taller
        {1920, 1080, false, {240, 0, 1440, 1080}},  // 16:9: bars at the sides
        {1920, 1200, false, {160, 0, 1600, 1200}},  // 16:10: bars at the sides, not filled
        {1280, 1024, false, {0, 32, 1280, 960}},    // 5:4: bars above and below
    };
    for (const PlacementCase& c : cases) {
        const Placement p = place_picture(320, 200, c.output_w, c.output_h, c.windowed);
        EXPECT_EQ(p.x, c.expected.x) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.y, c.expected.y) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.w, c.expected.w) << c.output_w << "x" << c.output_h;
        EXPECT_EQ(p.h, c.expected.h) << c.output_w << "x" << c.output_h;
    }
}

TEST(DisplayDrivers, InvisibleDriversAreRefusedUnlessAskedFor) {
    EXPECT_TRUE(is_invisible_video_driver("offscreen"));
    EXPECT_TRUE(is_invisible_video_driver("dummy"));
    EXPECT_FALSE(is_invisible_video_driver("x11"));
    EXPECT_FALSE(is_invisible_video_driver("wayland"));
    EXPECT_FALSE(is_invisible_video_driver("KMSDRM"));

    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(video_driver_requested("offscreen"));
    setenv("SDL_VIDEODRIVER", "wayland,offscreen", 1);
    EXPECT_TRUE(video_driver_requested("offscreen"));
    EXPECT_TRUE(video_driver_requested("wayland"));
    EXPECT_FALSE(video_driver_requested("x11"));
    EXPECT_FALSE(video_driver_requested("off"));
    unsetenv("SDL_VIDEODRIVER");
}

TEST(DisplayDrivers, NoDisplayReachableWithoutDisplayVariablesOrWithAnInvisibleDriver) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(display_reachable());
    setenv("DISPLAY", ":1234", 1);
    EXPECT_TRUE(display_reachable());
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(display_reachable());
    unsetenv("SDL_VIDEODRIVER");
}

// The offscreen driver, asked for by name, runs the whole console without a screen.
TEST(SdlDisplay, OffscreenWhenAskedForPresentsAndCountsNoKey) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlDisplay display;
    display.create_console();
    display.create_format();
    display.set_option("windowed output");
    display.open("TAVIR test", 320, 200);
    EXPECT_EQ(display.width(), 320);
    EXPECT_EQ(display.height(), 200);
    display.create_surface(320, 200);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(display.key());
        uint32_t* pixels = display.lock();
        ASSERT_NE(pixels, nullptr);
        // Rows 1280 bytes apart, no gap: the last pixel is word 63999.
        pixels[0] = 0x00FF0000u;
        pixels[63999] = 0x000000FFu;
        display.unlock();
        display.copy_to_console();
        display.update();
    }
    display.destroy_surface();
    display.destroy_format();
    display.destroy_console();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlDisplay, FailuresAreDisplayErrors) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlDisplay display;
    EXPECT_THROW(display.open("TAVIR test", 320, 200), DisplayError) << "no console yet";
    display.create_console();
    EXPECT_THROW(display.open("TAVIR test", 320, 200), DisplayError) << "no format yet";
    EXPECT_THROW(display.key(), DisplayError) << "not open";
    EXPECT_THROW(display.lock(), DisplayError) << "no surface";
    display.create_format();
    display.open("TAVIR test", 320, 200);
    EXPECT_THROW(display.create_surface(0, 200), DisplayError);
    display.create_surface(160, 100);
    EXPECT_THROW(display.copy_to_console(), DisplayError) << "surface and display differ in size";
    display.destroy_console();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlDisplay, NoDisplayFailsWithAMessageThatPointsToTheVideoExport) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    SdlDisplay display;
    display.create_console();
    display.create_format();
    try {
        display.open("TAVIR test", 320, 200);
        FAIL() << "opened without a display";
    } catch (const DisplayError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("No display"), std::string::npos) << message;
        EXPECT_NE(message.find("tavir-render video"), std::string::npos) << message;
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlMessageBox, WithoutADisplayWritesToStderrAndReturns) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlMessageBox box;
    ::testing::internal::CaptureStderr();
    box.show("FSOUND_Init - Can't initialize player", "Error", box_error_flags);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Error: FSOUND_Init - Can't initialize player\n");
}

}  // namespace
}  // namespace tavir
