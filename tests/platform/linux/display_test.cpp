// The SDL display: which video drivers it refuses and how it says so, the
// window it opens, the picture it presents on each path, and which keys count.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_scale.hpp"
#include "refresh_cadence.hpp"
#include "sdl_display.hpp"
#include "sdl_message_box.hpp"
#include "sdl_video.hpp"
#include "show_icon.hpp"

// In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
// the process ends, some in libraries already unloaded, so no suppression
// can name them. Leaks of our own are the other tests' to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace tavir {
namespace {

// The X server the run was given; some cases take DISPLAY away for a while.
const std::string given_display = [] {
    const char* display = std::getenv("DISPLAY");
    return std::string(display != nullptr ? display : "");
}();

void restore_display() {
    if (given_display.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", given_display.c_str(), 1);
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

TEST(SdlDisplay, AnUnreachableXDisplayIsNamedAndNothingElseReachesStderr) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    const struct {
        const char* display;
        const char* reason;
    } cases[] = {
        {":4242", "cannot connect to the X display \":4242\" named by DISPLAY"},
        {nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const auto& c : cases) {
        if (c.display != nullptr) {
            setenv("DISPLAY", c.display, 1);
        } else {
            unsetenv("DISPLAY");
        }
        SdlDisplay display;
        display.create_console();
        display.create_format();
        ::testing::internal::CaptureStderr();
        std::string message;
        try {
            display.open("TAVIR test", 320, 200);
        } catch (const DisplayError& error) {
            message = error.what();
        }
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("No display"), std::string::npos) << message;
        EXPECT_EQ(printed, "") << "SDL or a library it loads spoke first";
    }
    restore_display();
}

TEST(RefreshCadence, PresentsAtMostOnceAPeriodKeepingToOneCadence) {
    using namespace std::chrono;
    const auto period = milliseconds(16);
    RefreshCadence cadence(period);
    const RefreshCadence::Clock::time_point t0{};
    EXPECT_EQ(cadence.before_present(t0), RefreshCadence::Clock::duration{}) << "the first present waits for nothing";
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(1)), milliseconds(15)) << "the rest of the period";
    // That present was made at 16 ms; the next is due at 32 ms.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(20)), milliseconds(12));
    // Oversleeping 2 ms past 48 ms keeps the cadence: the next is still due at 64 ms.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(50)), RefreshCadence::Clock::duration{});
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(60)), milliseconds(4));
    // Far behind, it starts afresh instead of presenting twice to catch up.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(200)), RefreshCadence::Clock::duration{});
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(201)), milliseconds(15));
}

// The rest open real windows on the X server of scripts/with-xvfb.sh.
class SdlDisplayOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        restore_display();
        if (given_display.empty()) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("TAVIR_PRESENT");
    }
    void TearDown() override { unsetenv("TAVIR_PRESENT"); }

    // Opens a window of the show's console through display.
    void open(SdlDisplay& display) {
        display.create_console();
        display.create_format();
        display.set_option("windowed output");
        display.open("TAVIR test", 320, 200);
        display.create_surface(320, 200);
    }

    static void present(SdlDisplay& display, const std::vector<uint32_t>& picture) {
        std::copy(picture.begin(), picture.end(), display.lock());
        display.unlock();
        display.copy_to_console();
        display.update();
    }

    // The window's pixels as the X server holds them, 0x00RRGGBB.
    static std::vector<uint32_t> window_pixels(SDL_Window* window, int& w, int& h) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
        SDL_GetWindowSizeInPixels(window, &w, &h);
        ::Display* x = info.info.x11.display;
        XSync(x, False);
        XImage* image = XGetImage(x, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (image == nullptr) return pixels;
        pixels.resize(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y) {
            for (int xx = 0; xx < w; ++xx) {
                pixels[static_cast<size_t>(y * w + xx)] = static_cast<uint32_t>(XGetPixel(image, xx, y)) & 0xFFFFFFu;
            }
        }
        XDestroyImage(image);
        return pixels;
    }
};

TEST_F(SdlDisplayOnScreen, AFreshWindowTakesTheLargestMultipleInTwoThirdsOfTheDesktop) {
    ShowWindow shown;
    SdlDisplay display(&shown);
    open(display);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const WindowSize want = fresh_window_size(320, 200, usable.w, usable.h, PictureShape::square);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(shown.window, &w, &h);
    EXPECT_EQ(w, want.w);
    EXPECT_EQ(h, want.h);
    display.destroy_console();
}

// The window carries the icon the package installs, for the desktop's task list.
TEST_F(SdlDisplayOnScreen, TheWindowHasTheShowsIcon) {
    const IconImage icon = show_icon();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    // Rounded corners: the first pixel is clear, the middle one opaque.
    EXPECT_EQ(icon.rgba[3], 0);
    EXPECT_EQ(icon.rgba[(32 * 64 + 32) * 4 + 3], 255);

    ShowWindow shown;
    SdlDisplay display(&shown);
    open(display);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(shown.window, &info), SDL_TRUE);
    ::Display* x = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False, AnyPropertyType,
                       &type, &format, &count, &after, &data);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON on the window";
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(words[0], 64u);
    EXPECT_EQ(words[1], 64u);
    XFree(data);
    display.destroy_console();
}

// Xvfb has no GPU: its OpenGL is Mesa's software rasteriser, which costs more
// than our own scale into the window's shared memory.
TEST_F(SdlDisplayOnScreen, WithoutAGpuTheWindowSurfaceIsChosenAndPacedByTheRefresh) {
    SdlDisplay display;
    open(display);
    EXPECT_EQ(display.presentation(), Presentation::window_surface);
    EXPECT_FALSE(display.vsync());
    display.destroy_console();
}

// A picture with no symmetry and a distinct value in each channel.
std::vector<uint32_t> telling_frame() {
    std::vector<uint32_t> picture(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 255 / 319);
            const uint32_t g = static_cast<uint32_t>(y * 255 / 199);
            const uint32_t b = static_cast<uint32_t>((x / 8 + y / 8) % 2 ? 200 : 40);
            picture[static_cast<size_t>(y * 320 + x)] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

struct PathCase {
    const char* name;
    const char* present;  // TAVIR_PRESENT
    PictureShape shape;
    int tolerance;  // per channel, against our own scaler
};

class SdlDisplayPaths : public SdlDisplayOnScreen, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SdlDisplayPaths, ThePictureLandsWherePlacedInItsShapeOnBlack) {
    const PathCase& c = GetParam();
    setenv("TAVIR_PRESENT", c.present, 1);
    ShowWindow shown;
    SdlDisplay display(&shown, c.shape);
    open(display);
    EXPECT_EQ(display.presentation(),
              std::string(c.present) == "surface" ? Presentation::window_surface : Presentation::renderer);
    const std::vector<uint32_t> picture = telling_frame();
    for (int pass = 0; pass < 3; ++pass) present(display, picture);

    int w = 0;
    int h = 0;
    const std::vector<uint32_t> shot = window_pixels(shown.window, w, h);
    ASSERT_EQ(shot.size(), static_cast<size_t>(w * h));
    const Placement p = place_picture(320, 200, w, h, c.shape);
    std::vector<uint32_t> want(static_cast<size_t>(w * h), 0);
    PictureScaler scaler;
    scaler.draw(picture.data(), 320, 200, want.data(), w, p);
    int worst = 0;
    for (size_t i = 0; i < shot.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const int diff = std::abs(static_cast<int>(shot[i] >> shift & 0xFF) - static_cast<int>(want[i] >> shift & 0xFF));
            worst = std::max(worst, diff);
        }
    }
    EXPECT_LE(worst, c.tolerance) << "window " << w << "x" << h;
    display.destroy_console();
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, SdlDisplayPaths,
    ::testing::Values(PathCase{"surface_square", "surface", PictureShape::square, 0},
                      PathCase{"surface_four_by_three", "surface", PictureShape::four_by_three, 0},
                      PathCase{"renderer_square", "renderer", PictureShape::square, 0},
                      // The GPU's filter rounds its own way.
                      PathCase{"renderer_four_by_three", "renderer", PictureShape::four_by_three, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Synthetic events through SDL's own queue, as the window would get them.
struct KeyEventCase {
    const char* name;
    Uint32 type;
    Uint8 repeat;
    bool counts;
};

class SdlDisplayKeys : public SdlDisplayOnScreen, public ::testing::WithParamInterface<KeyEventCase> {};

TEST_P(SdlDisplayKeys, OnlyAFreshPressInTheWindowIsTheKey) {
    const KeyEventCase& c = GetParam();
    ShowWindow shown;
    SdlDisplay display(&shown);
    open(display);
    EXPECT_FALSE(display.key());
    SDL_Event event{};
    event.type = c.type;
    event.key.windowID = SDL_GetWindowID(shown.window);
    event.key.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = c.repeat;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(display.key(), c.counts);
    // A key once seen stays seen.
    EXPECT_EQ(display.key(), c.counts);
    display.destroy_console();
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlDisplayKeys,
    ::testing::Values(KeyEventCase{"fresh_press", SDL_KEYDOWN, 0, true},
                      KeyEventCase{"auto_repeat", SDL_KEYDOWN, 1, false},
                      // The Return that closed the setup dialog, let go over the show.
                      KeyEventCase{"release", SDL_KEYUP, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
