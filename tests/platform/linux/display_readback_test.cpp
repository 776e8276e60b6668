// The picture the display presents, read back from the X server's copy of its
// window: every surface pixel lands where it should, in its own colour, at a
// whole multiple of its size, with black round it. Integer scales only, so the
// check holds however the display filters other sizes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/picture/picture_scale.hpp"
#include "platform/linux/presentation_choice.hpp"
#include "platform/linux/sdl_window.hpp"
#include "support/kept_frame.hpp"

// In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
// the process ends, as in display_test; leaks of our own are other tests' to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace tavir {
namespace {

constexpr int width = 320;
constexpr int height = 200;

// Every pixel its own colour: red the column's low byte, green the row, blue
// the column's top bit and a mix of both. The fourth byte is junk the display
// must ignore.
uint32_t pattern(int x, int y) {
    const uint32_t red = static_cast<uint32_t>(x) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(y);
    const uint32_t blue = (static_cast<uint32_t>(x) >> 8) << 7 | (static_cast<uint32_t>(x ^ y) & 0x7Fu);
    return 0xAB000000u | red << 16 | green << 8 | blue;
}

int ignore_x_errors(::Display*, XErrorEvent*) { return 0; }

// A connection of the test's own to the server SDL draws on.
class XReader {
public:
    XReader() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_x_errors); }
    ~XReader() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool connected() const { return display_ != nullptr; }
    bool screen_holds(int w, int h) const {
        const int screen = DefaultScreen(display_);
        return DisplayWidth(display_, screen) >= w && DisplayHeight(display_, screen) >= h;
    }

    // The window's pixels as 0x00RRGGBB words, or nothing while it is not
    // on the screen at the size asked for.
    std::vector<uint32_t> read(::Window window, int w, int h) {
        XSync(display_, False);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.map_state != IsViewable ||
            attributes.width != w || attributes.height != h) {
            return {};
        }
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                                  ZPixmap);
        if (image == nullptr) return {};
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pixels[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
            }
        }
        XDestroyImage(image);
        return pixels;
    }

private:
    ::Display* display_;
};

// What a w x h window shows of frame placed at (left, top), scale times its
// size, black elsewhere.
std::vector<uint32_t> expected_window(const std::vector<uint32_t>& frame, int w, int h, int left, int top, int scale) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < height * scale; ++y) {
        for (int x = 0; x < width * scale; ++x) {
            pixels[static_cast<size_t>(top + y) * w + left + x] =
                frame[static_cast<size_t>(y / scale * width + x / scale)] & 0xFFFFFFu;
        }
    }
    return pixels;
}

std::string first_difference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected, int w) {
    if (shown.empty()) return "the window was not on the screen at its size";
    for (size_t i = 0; i < expected.size(); ++i) {
        if (shown[i] != expected[i]) {
            std::ostringstream out;
            out << "window pixel " << i % w << "," << i / w << " shows 0x" << std::hex << shown[i] << ", not 0x"
                << expected[i];
            return out.str();
        }
    }
    return {};
}

// Presents frame until the server shows expected in the w x h window, with
// SDL's events (a resize among them) taken between; else the first pixel that
// differs. The bound is on passes, not time: a pass per 20 ms for up to 10 s.
std::string present_until_shown(SdlWindow& display, KeptPicture& kept_frame, const std::vector<uint32_t>& frame,
                                XReader& reader, ::Window window, int w, int h, const std::vector<uint32_t>& expected) {
    std::string difference;
    for (int pass = 0; pass < 500; ++pass) {
        WindowEvent event;
        while (display.poll(event)) {
        }
        display.present(testing::kept(kept_frame, frame), nullptr);
        difference = first_difference(reader.read(window, w, h), expected, w);
        if (difference.empty()) break;
        SDL_Delay(20);
    }
    return difference;
}

class DisplayReadback : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(reader.connected());
        display = std::make_unique<SdlWindow>(&shown);
        display->open(WindowParams{"TAVIR readback", width, height, WindowMode::windowed, PictureShape::square});
        frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) frame[static_cast<size_t>(y * width + x)] = pattern(x, y);
        }

        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(shown.window, &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        window = info.info.x11.window;
    }

    void TearDown() override {
        if (display) display->close();
    }

    // A picture that never comes fails with the first pixel that differs.
    void expect_window(int w, int h, int left, int top, int scale) {
        const std::vector<uint32_t> expected = expected_window(frame, w, h, left, top, scale);
        const std::string difference = present_until_shown(*display, kept_frame, frame, reader, window, w, h, expected);
        if (!difference.empty()) ADD_FAILURE() << w << "x" << h << ": " << difference;
    }

    XReader reader;
    ShowWindow shown;
    std::unique_ptr<SdlWindow> display;
    std::vector<uint32_t> frame;
    // Kept from test to test's step, as the console keeps it, so a changed
    // frame is sent where it changed.
    KeptPicture kept_frame;
    ::Window window = 0;
};

TEST_F(DisplayReadback, TheOpeningWindowShowsEverySurfacePixelAtItsWholeMultiple) {
    // The fresh window's multiple depends on the desktop: 2x on the test server's 1280x1024.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const WindowSize size = fresh_window_size(width, height, usable.w, usable.h, PictureShape::square);
    expect_window(size.w, size.h, 0, 0, size.w / width);
}

// After the whole picture, a frame changed in a few tiles is sent only there:
// the server then shows all of the new frame, at the tiles' edges too.
TEST_F(DisplayReadback, AFrameChangedInAFewTilesReachesTheServerWhole) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const WindowSize size = fresh_window_size(width, height, usable.w, usable.h, PictureShape::square);
    expect_window(size.w, size.h, 0, 0, size.w / width);
    const struct {
        int x, y;
    } changed[] = {{0, 0}, {319, 199}, {15, 40}, {16, 40}, {175, 100}, {176, 107}, {300, 8}, {40, 199}};
    for (const auto& c : changed) frame[static_cast<size_t>(c.y * width + c.x)] ^= 0x00FFFFFFu;
    expect_window(size.w, size.h, 0, 0, size.w / width);
}

TEST_F(DisplayReadback, AWiderWindowCentresTheLargestWholeMultipleWithBlackRound) {
    struct Case {
        int w, h, left, top, scale;
    };
    const Case cases[] = {{1000, 700, 20, 50, 3}, {1280, 810, 0, 5, 4}};
    // The whole window must be on the screen for the server to read it.
    SDL_SetWindowPosition(shown.window, 0, 0);
    for (const Case& c : cases) {
        if (!reader.screen_holds(c.w, c.h)) GTEST_SKIP() << "the X screen is smaller than " << c.w << "x" << c.h;
        SDL_SetWindowSize(shown.window, c.w, c.h);
        expect_window(c.w, c.h, c.left, c.top, c.scale);
    }
}

// Each way of presenting the show, asked for by name, shows on the screen
// exactly what our own scaler draws by the placement's rule: the prescale,
// the filter where the shape needs one, black round it. In windows where
// both axes filter, one, or none.
struct ScaledCase {
    const char* name;
    const char* present;  // TAVIR_PRESENT
    PictureShape shape;
};

class ScaledReadback : public ::testing::TestWithParam<ScaledCase> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";
        unsetenv("SDL_VIDEODRIVER");
        setenv("TAVIR_PRESENT", GetParam().present, 1);
        ASSERT_TRUE(reader.connected());
    }
    void TearDown() override {
        if (display) display->close();
        unsetenv("TAVIR_PRESENT");
    }

    XReader reader;
    ShowWindow shown;
    std::unique_ptr<SdlWindow> display;
    KeptPicture kept_frame;
};

TEST_P(ScaledReadback, TheScreenShowsThePictureScaledByTheRule) {
    const ScaledCase& c = GetParam();
    display = std::make_unique<SdlWindow>(&shown);
    display->open(WindowParams{"TAVIR readback", width, height, WindowMode::windowed, c.shape});
    const std::optional<PresentationRequest> asked = parse_presentation_request(c.present);
    ASSERT_TRUE(asked);
    ASSERT_EQ(display->presentation(), asked->paths[0]);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(shown.window, &info)) << SDL_GetError();
    const ::Window window = info.info.x11.window;
    SDL_SetWindowPosition(shown.window, 0, 0);

    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) frame[static_cast<size_t>(y * width + x)] = pattern(x, y);
    }

    // The frame scaled by the rule, presented until the server shows it.
    const auto shown_as_scaled = [&](int w, int h) {
        const Placement p = place_picture(width, height, w, h, c.shape);
        std::vector<uint32_t> expected(static_cast<size_t>(w) * h, 0);
        PictureScaler scaler;
        scaler.draw(frame.data(), width, height, expected.data(), w, p);
        for (uint32_t& word : expected) word &= 0xFFFFFFu;
        return present_until_shown(*display, kept_frame, frame, reader, window, w, h, expected);
    };
    // 4:3 filters both axes in the first two (where the server-scaled path
    // hands the picture to the window surface) and only the rows in the
    // third; the last centres a whole multiple off the window's edges.
    const struct {
        int w, h;
    } sizes[] = {{1000, 700}, {1280, 810}, {960, 720}, {977, 613}};
    for (const auto& size : sizes) {
        if (!reader.screen_holds(size.w, size.h)) GTEST_SKIP() << "the X screen is smaller than " << size.w << "x" << size.h;
        SDL_SetWindowSize(shown.window, size.w, size.h);
        EXPECT_EQ(shown_as_scaled(size.w, size.h), "") << size.w << "x" << size.h;
    }
    // A few tiles changed, at the picture's edges and corners among them,
    // are sent only where they changed and land whole.
    const struct {
        int x, y;
    } changed[] = {{0, 0}, {319, 199}, {15, 40}, {16, 40}, {175, 100}, {176, 107}, {300, 8}, {40, 199}};
    for (const auto& p : changed) frame[static_cast<size_t>(p.y * width + p.x)] ^= 0x00FFFFFFu;
    EXPECT_EQ(shown_as_scaled(977, 613), "") << "after a few tiles changed";
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, ScaledReadback,
    ::testing::Values(ScaledCase{"surface_square", "surface", PictureShape::square},
                      ScaledCase{"surface_four_by_three", "surface", PictureShape::four_by_three},
                      ScaledCase{"xrender_square", "xrender", PictureShape::square},
                      ScaledCase{"xrender_four_by_three", "xrender", PictureShape::four_by_three}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
