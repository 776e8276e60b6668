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

#include "platform/picture/picture_placement.hpp"
#include "platform/picture/picture_scale.hpp"
#include "platform/linux/sdl_window.hpp"
#include "platform/linux/sdl_message_box.hpp"
#include "platform/linux/sdl_video.hpp"
#include "platform/linux/show_icon.hpp"
#include "support/kept_frame.hpp"

// In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
// the process ends, some in libraries already unloaded, so no suppression
// can name them. Leaks of our own are the other tests' to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace tavir {
namespace {

// The X server the run was given; some cases take DISPLAY away for a while.
const std::string given_display = [] {
    // Runs before main, so it sees the variable before a test changes it. The value is copied
    // because later setenv and unsetenv calls may invalidate getenv's pointer, and the null of an
    // unset variable is turned into an empty string.
    const char* display = std::getenv("DISPLAY");
    return std::string(display != nullptr ? display : "");
}();

// An empty given_display means the run had no X server, so the variable is removed and not set to
// an empty value.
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
    // The variable is a comma-separated list, and each name in it counts as asked for. "off" below
    // is only the start of an entry and must not match.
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
    // The variable's presence alone makes the display count as reachable; the answer does not
    // depend on a server listening at that number.
    setenv("DISPLAY", ":1234", 1);
    EXPECT_TRUE(display_reachable());
    // DISPLAY is still set here, so the refusal comes from the invisible driver alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(display_reachable());
    // DISPLAY is left at :1234. Tests that need the given server call restore_display first, as
    // SdlWindowOnScreen does in its SetUp.
    unsetenv("SDL_VIDEODRIVER");
}

WindowParams show_params(WindowMode mode = WindowMode::windowed, PictureShape shape = PictureShape::square) {
    return WindowParams{"TAVIR test", 320, 200, mode, shape};
}

// The offscreen driver, asked for by name, runs the window without a screen:
// its surface is our own scale of each frame, read back here.
class OffscreenSdlWindow : public ::testing::Test {
protected:
    // Both variables must be set before open: the first picks SDL's driver, the second the way of
    // presenting. The assertion on presentation() makes sure the tests read the surface that is
    // really drawn to.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("TAVIR_PRESENT", "surface", 1);
        window.open(show_params());
        ASSERT_NE(shown.window, nullptr);
        ASSERT_EQ(window.presentation(), Presentation::window_surface);
    }
    void TearDown() override {
        window.close();
        unsetenv("TAVIR_PRESENT");
        unsetenv("SDL_VIDEODRIVER");
    }

    // Declared before window, which holds its address, so it is built first and destroyed last.
    ShowWindow shown;
    SdlWindow window{&shown};
};

// Each frame's corners and middle land at the placement's corners and middle.
TEST_F(OffscreenSdlWindow, ShowsEachFrameInItsSurfaceWhenAskedFor) {
    KeptPicture kept_frame;
    // 320 * 200 = 64000 pixels, one word each.
    std::vector<uint32_t> frame(64000, 0x00102030u);
    // The first pixel differs in each pass (0xFF0000, 0xFF0001, 0xFF0002), so a pass that left the
    // previous picture standing would fail.
    for (uint32_t pass = 0; pass < 3; ++pass) {
        // Rows 1280 bytes apart, no gap: the last pixel is word 63999.
        frame[0] = 0x00FF0000u + pass;
        frame[319] = 0x0000FF00u;
        frame[63999] = 0x000000FFu;
        window.present(testing::kept(kept_frame, frame), nullptr);
        // Asked for again in each pass, because SDL may replace the surface when the window
        // changes.
        SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
        ASSERT_NE(surface, nullptr);
        const Placement p = place_picture(320, 200, surface->w, surface->h, PictureShape::square);
        const auto at = [surface](int x, int y) {
            // The pitch is in bytes and may exceed the visible width, so it is divided by 4 to
            // step in words. The mask drops the unused top byte.
            return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFFu;
        };
        EXPECT_EQ(at(p.x, p.y), 0x00FF0000u + pass) << pass;
        EXPECT_EQ(at(p.x + p.w - 1, p.y), 0x0000FF00u);
        // The last pixel covered is one before x + w and y + h: a 640x400 placement at (0, 0) ends
        // at (639, 399).
        EXPECT_EQ(at(p.x + p.w - 1, p.y + p.h - 1), 0x000000FFu);
        EXPECT_EQ(at(p.x + p.w / 2, p.y + p.h / 2), 0x00102030u);
    }
    // TearDown closes the window once more after this, so close must also accept a window that is
    // already closed.
    window.close();
    EXPECT_EQ(shown.window, nullptr);
}

// A picture the window already shows is not scaled again, and of a changed
// one only the changed tiles are: a mark put into the surface behind the
// window's back stays through an unchanged frame and through a change
// elsewhere, which shows, and goes with a change in its own tile.
TEST_F(OffscreenSdlWindow, LeavesAnUnchangedPictureAloneAndRedrawsOnlyTheChangedTiles) {
    KeptPicture kept_frame;
    std::vector<uint32_t> frame(64000, 0x00102030u);
    window.present(testing::kept(kept_frame, frame), nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
    ASSERT_NE(surface, nullptr);
    const Placement p = place_picture(320, 200, surface->w, surface->h, PictureShape::square);
    uint32_t& middle = static_cast<uint32_t*>(surface->pixels)[(p.y + p.h / 2) * (surface->pitch / 4) + p.x + p.w / 2];
    constexpr uint32_t mark = 0x00ABCDEFu;

    middle = mark;
    window.present(testing::kept(kept_frame, frame), nullptr);
    EXPECT_EQ(middle & 0xFFFFFFu, mark) << "an unchanged picture was drawn again";

    const auto& last = static_cast<uint32_t*>(surface->pixels)[(p.y + p.h - 1) * (surface->pitch / 4) + p.x + p.w - 1];
    frame[63999] = 0x000000FFu;
    window.present(testing::kept(kept_frame, frame), nullptr);
    EXPECT_EQ(last & 0xFFFFFFu, 0x000000FFu) << "a picture changed in its last pixel was left alone";
    EXPECT_EQ(middle & 0xFFFFFFu, mark) << "a tile that did not change was drawn again";

    // The middle pixel's tile holds source column 160 and those after it.
    frame[100 * 320 + 160 + KeptPicture::tile_width - 1] = 0x00102031u;
    window.present(testing::kept(kept_frame, frame), nullptr);
    EXPECT_EQ(middle & 0xFFFFFFu, 0x00102030u) << "a change in the mark's tile left it";

    middle = mark;
    TimelineView timeline;
    timeline.tick = 100;
    timeline.paused = true;
    timeline.shown = true;
    window.present(testing::kept(kept_frame, frame), &timeline);
    EXPECT_EQ(middle & 0xFFFFFFu, 0x00102030u) << "an unchanged picture under a new timeline was left alone";
}

TEST(SdlWindow, FailuresAreWindowErrors) {
    KeptPicture kept_frame;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow window;
    const std::vector<uint32_t> frame(64000, 0);
    // The window has not been opened yet, so present has nothing to draw on and must throw.
    EXPECT_THROW(window.present(testing::kept(kept_frame, frame), nullptr), WindowError) << "not open";
    // A width of zero must be refused with the same error type, so that callers need to catch only
    // one. The window stays closed, which the poll below relies on.
    EXPECT_THROW(window.open(WindowParams{"TAVIR test", 0, 200, WindowMode::windowed, PictureShape::square}), WindowError);
    WindowEvent event;
    EXPECT_FALSE(window.poll(event)) << "a closed window has nothing to say";
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlWindow, NoDisplayFailsWithAMessageThatPointsToTheVideoExport) {
    // Naming the x11 driver keeps SDL from falling back to another one, so the missing DISPLAY is
    // what makes open fail.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    SdlWindow window;
    // Caught by hand and not with EXPECT_THROW, since the text of the message is what is checked.
    try {
        window.open(show_params());
        FAIL() << "opened without a display";
    } catch (const WindowError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("No display"), std::string::npos) << message;
        EXPECT_NE(message.find("tavir-render video"), std::string::npos) << message;
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlMessageBox, WithoutADisplayReturnsAtOnceAndSaysNothing) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlMessageBox box;
    ::testing::internal::CaptureStderr();
    box.show("FSOUND_Init - Can't initialize player", "Error", BoxKind::error);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "") << "the echo on stderr is the loop's (echoed_message_box.hpp)";
}

TEST(SdlWindow, AnUnreachableXDisplayIsNamedAndNothingElseReachesStderr) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    // Without WAYLAND_DISPLAY the Wayland library still tries a default socket in this directory,
    // so it has to go too; otherwise a running Wayland session could let the open succeed.
    unsetenv("XDG_RUNTIME_DIR");
    // A null display stands for the variable being unset, which must give a different reason from
    // a name that nobody answers.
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
        SdlWindow window;
        ::testing::internal::CaptureStderr();
        // Stays empty if open succeeds, and then the searches below fail, so no separate check for
        // a missing exception is needed.
        std::string message;
        try {
            window.open(show_params());
        } catch (const WindowError& error) {
            message = error.what();
        }
        // The capture works on the file descriptor, so it also holds what C libraries print by
        // themselves, not just this program's streams.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("No display"), std::string::npos) << message;
        EXPECT_EQ(printed, "") << "SDL or a library it loads spoke first";
    }
    restore_display();
}

// The rest open real windows on the X server of scripts/with-xvfb.sh.
class SdlWindowOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        restore_display();
        if (given_display.empty()) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("TAVIR_PRESENT");
    }
    void TearDown() override {
        unsetenv("TAVIR_PRESENT");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("LIBGL_ALWAYS_SOFTWARE");
    }

    // Opens window on shown, with every event of its opening taken.
    static void open_settled(SdlWindow& window, ShowWindow& shown) {
        window.open(show_params());
        ASSERT_NE(shown.window, nullptr);
        WindowEvent event;
        // Polls until the queue is empty, dropping the opening's focus and size events. Events
        // pushed afterwards are then the next ones a test sees, and a key or close event at this
        // point is a failure.
        EXPECT_FALSE(next_event(window, event));
    }

    // The next key or close event, past the focus and size changes of a fresh window.
    static bool next_event(SdlWindow& window, WindowEvent& event) {
        // Events of other kinds are taken and lost, so a test that wants them must poll the window
        // directly. False means the queue ran empty.
        while (window.poll(event)) {
            if (event.kind == WindowEvent::Kind::key || event.kind == WindowEvent::Kind::close) return true;
        }
        return false;
    }

    // The window's pixels as the X server holds them, 0x00RRGGBB.
    static std::vector<uint32_t> window_pixels(SDL_Window* window, int& w, int& h) {
        SDL_SysWMinfo info;
        // SDL reads the version to know the layout of the struct, so it must be filled in before
        // the call.
        SDL_VERSION(&info.version);
        EXPECT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
        SDL_GetWindowSizeInPixels(window, &w, &h);
        ::Display* x = info.info.x11.display;
        // Waits until the server has carried out the requests sent so far on SDL's connection;
        // without it the image could be taken before the last picture arrived.
        XSync(x, False);
        XImage* image = XGetImage(x, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        // An empty result tells the caller the read failed. w and h are already set by then, so
        // comparing the size with w * h exposes it.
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

TEST_F(SdlWindowOnScreen, AFreshWindowTakesTheLargestMultipleInTwoThirdsOfTheDesktop) {
    ShowWindow shown;
    SdlWindow window(&shown);
    window.open(show_params());
    SDL_Rect usable{};
    // Asked after open, because SDL can only answer once its video part is running. The expected
    // size is computed from the same desktop, so the test fits a screen of another size.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const WindowSize want = fresh_window_size(320, 200, usable.w, usable.h, PictureShape::square);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(shown.window, &w, &h);
    EXPECT_EQ(w, want.w);
    EXPECT_EQ(h, want.h);
}

// The window carries the icon the package installs, for the desktop's task list.
TEST_F(SdlWindowOnScreen, TheWindowHasTheShowsIcon) {
    const IconImage icon = show_icon();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    // Rounded corners: the first pixel is clear, the middle one opaque.
    EXPECT_EQ(icon.rgba[3], 0);
    // Four bytes a pixel with the opacity last: (32 * 64 + 32) * 4 + 3 = 8323 belongs to column
    // 32, row 32.
    EXPECT_EQ(icon.rgba[(32 * 64 + 32) * 4 + 3], 255);

    ShowWindow shown;
    SdlWindow window(&shown);
    window.open(show_params());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(shown.window, &info), SDL_TRUE);
    ::Display* x = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Only the first two items are requested, which are the icon's width and height; the pixels
    // after them are left unread.
    XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False, AnyPropertyType,
                       &type, &format, &count, &after, &data);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON on the window";
    // Xlib hands 32-bit property items over as unsigned long, which takes 8 bytes on 64-bit Linux.
    // Reading them as uint32_t would find the height in the wrong place there.
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(words[0], 64u);
    EXPECT_EQ(words[1], 64u);
    XFree(data);
}

// Xvfb has no GPU (no DRI): its OpenGL is Mesa's software rasteriser, never
// worth the 100-300 ms a renderer takes to make, so one of our own paths is
// kept, timed against the other, paced by the refresh.
TEST_F(SdlWindowOnScreen, WithoutAGpuAPathOfOurOwnIsKeptAndPacedByTheRefresh) {
    SdlWindow window;
    window.open(show_params());
    EXPECT_NE(window.presentation(), Presentation::renderer);
    EXPECT_FALSE(window.vsync());
}

// The renderer made to draw in software, and named first, is timed on the
// opening pictures beside our own paths and dropped: what it costs, not what
// it is called, decides. Asked for alone it is kept, so the display offers it.
TEST_F(SdlWindowOnScreen, ASlowRendererTimedFirstIsDroppedForACheaperPath) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const struct {
        const char* asked;
        Presentation kept;
    } cases[] = {
        {"renderer,surface", Presentation::window_surface},
        {"renderer,xrender", Presentation::server_scaled},
    };
    {
        setenv("TAVIR_PRESENT", "renderer", 1);
        ShowWindow shown;
        SdlWindow window(&shown);
        window.open(show_params());
        ASSERT_EQ(window.presentation(), Presentation::renderer);
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(shown.window), &info), 0);
        if (std::string(info.name) != "opengl") GTEST_SKIP() << "no OpenGL renderer here, only " << info.name;
    }
    for (const auto& c : cases) {
        setenv("TAVIR_PRESENT", c.asked, 1);
        SdlWindow window;
        window.open(show_params());
        EXPECT_EQ(window.presentation(), c.kept) << c.asked;
    }
}

// A picture with no symmetry and a distinct value in each channel.
std::vector<uint32_t> telling_frame() {
    std::vector<uint32_t> picture(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Red runs from 0 at the left to 255 at column 319, green likewise down to row 199,
            // and blue alternates in squares of 8. Pixel (8, 0) is red 6, green 0, blue 200, or
            // 0x0600C8. Swapped channels, a mirrored picture or a shifted one would thus all show.
            const uint32_t r = static_cast<uint32_t>(x * 255 / 319);
            const uint32_t g = static_cast<uint32_t>(y * 255 / 199);
            const uint32_t b = static_cast<uint32_t>((x / 8 + y / 8) % 2 ? 200 : 40);
            picture[static_cast<size_t>(y * 320 + x)] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

struct PathCase {
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    const char* present;  // TAVIR_PRESENT
    PictureShape shape;
    int tolerance;  // per channel, against our own scaler
};

class SdlWindowPaths : public SdlWindowOnScreen, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SdlWindowPaths, ThePictureLandsWherePlacedInItsShapeOnBlack) {
    KeptPicture kept_frame;
    const PathCase& c = GetParam();
    setenv("TAVIR_PRESENT", c.present, 1);
    ShowWindow shown;
    SdlWindow window(&shown);
    window.open(show_params(WindowMode::windowed, c.shape));
    EXPECT_EQ(window.presentation(), parse_presentation_request(c.present)->paths[0]);
    const std::vector<uint32_t> picture = telling_frame();
    for (int pass = 0; pass < 3; ++pass) window.present(testing::kept(kept_frame, picture), nullptr);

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
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, SdlWindowPaths,
    ::testing::Values(PathCase{"surface_square", "surface", PictureShape::square, 0},
                      PathCase{"surface_four_by_three", "surface", PictureShape::four_by_three, 0},
                      PathCase{"xrender_square", "xrender", PictureShape::square, 0},
                      PathCase{"xrender_four_by_three", "xrender", PictureShape::four_by_three, 0},
                      PathCase{"renderer_square", "renderer", PictureShape::square, 0},
                      // The GPU's filter rounds its own way.
                      PathCase{"renderer_four_by_three", "renderer", PictureShape::four_by_three, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Synthetic events through SDL's own queue, as the window would get them.
struct KeyEventCase {
    const char* name;
    Uint32 type;
    Uint8 repeat;
    SDL_Keycode sym;
    Uint16 mod;
    // When false, the test ends after finding that nothing came out, and the expected values after
    // this one are not looked at.
    bool event;  // a key event comes out
    Key key;
    uint32_t modifiers;
    // True where the key pressed is itself a modifier, as in control_alone; with page_down the
    // same modifier is held but another key is pressed.
    bool modifier_only;
};

class SdlWindowKeys : public SdlWindowOnScreen, public ::testing::WithParamInterface<KeyEventCase> {};

TEST_P(SdlWindowKeys, EachPressComesOutWithItsIdentityAndOnlyAFreshOneIsNoRepeat) {
    const KeyEventCase& c = GetParam();
    ShowWindow shown;
    SdlWindow window(&shown);
    open_settled(window, shown);
    SDL_Event sdl{};
    sdl.type = c.type;
    // Addresses the event to this window, as SDL would for a key pressed while it has the focus.
    sdl.key.windowID = SDL_GetWindowID(shown.window);
    sdl.key.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    sdl.key.repeat = c.repeat;
    sdl.key.keysym.scancode = SDL_GetScancodeFromKey(c.sym);
    sdl.key.keysym.sym = c.sym;
    sdl.key.keysym.mod = c.mod;
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error, so only 1 lets the test go on.
    ASSERT_EQ(SDL_PushEvent(&sdl), 1);
    WindowEvent event;
    ASSERT_EQ(next_event(window, event), c.event);
    if (!c.event) return;
    EXPECT_EQ(event.kind, WindowEvent::Kind::key);
    EXPECT_EQ(event.key, c.key);
    EXPECT_EQ(event.repeat, c.repeat != 0);
    EXPECT_EQ(event.modifiers, c.modifiers);
    EXPECT_EQ(event.modifier_only, c.modifier_only);
    // One press must give one event; a second one would make a single key act twice.
    EXPECT_FALSE(next_event(window, event));
}

// The left and right variants come out as one: KMOD_RSHIFT is expected as modifier_shift,
// KMOD_LALT as modifier_alt. An automatic repeat still comes out as an event and differs from a
// fresh press only in its repeat flag.
INSTANTIATE_TEST_SUITE_P(
    Events, SdlWindowKeys,
    ::testing::Values(KeyEventCase{"fresh_press", SDL_KEYDOWN, 0, SDLK_RETURN, KMOD_NONE, true, Key::enter, 0, false},
                      KeyEventCase{"auto_repeat", SDL_KEYDOWN, 1, SDLK_RETURN, KMOD_NONE, true, Key::enter, 0, false},
                      // The Return that closed the setup dialog, let go over the show.
                      KeyEventCase{"release", SDL_KEYUP, 0, SDLK_RETURN, KMOD_NONE, false, Key::unknown, 0, false},
                      KeyEventCase{"alt_enter", SDL_KEYDOWN, 0, SDLK_RETURN, KMOD_LALT, true, Key::enter, modifier_alt, false},
                      KeyEventCase{"f11", SDL_KEYDOWN, 0, SDLK_F11, KMOD_NONE, true, Key::f11, 0, false},
                      KeyEventCase{"shifted_letter", SDL_KEYDOWN, 0, SDLK_j, KMOD_RSHIFT, true, letter_key('j'), modifier_shift,
                                   false},
                      KeyEventCase{"comma", SDL_KEYDOWN, 0, SDLK_COMMA, KMOD_NONE, true, Key::comma, 0, false},
                      KeyEventCase{"page_down", SDL_KEYDOWN, 0, SDLK_PAGEDOWN, KMOD_LCTRL, true, Key::page_down,
                                   modifier_control, false},
                      KeyEventCase{"control_alone", SDL_KEYDOWN, 0, SDLK_LCTRL, KMOD_LCTRL, true, Key::control,
                                   modifier_control, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlWindowOnScreen, ClosingTheWindowComesOutAsACloseRequest) {
    ShowWindow shown;
    SdlWindow window(&shown);
    open_settled(window, shown);
    SDL_Event sdl{};
    sdl.type = SDL_WINDOWEVENT;
    sdl.window.windowID = SDL_GetWindowID(shown.window);
    // The same event SDL sends for the title bar's close button. It has to reach the caller as a
    // request through poll.
    sdl.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&sdl), 1);
    WindowEvent event;
    ASSERT_TRUE(next_event(window, event));
    EXPECT_EQ(event.kind, WindowEvent::Kind::close);
}

TEST_F(SdlWindowOnScreen, SwitchesToFullScreenAndBack) {
    ShowWindow shown;
    SdlWindow window(&shown);
    window.open(show_params());
    // SDL's constant combines two bits, including the one for plain full screen, so either counts.
    // The flags are read anew at each call, after each change of mode.
    const auto full_screen = [&shown] { return (SDL_GetWindowFlags(shown.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    EXPECT_FALSE(full_screen());
    window.set_mode(WindowMode::full_screen);
    EXPECT_TRUE(full_screen());
    window.set_mode(WindowMode::windowed);
    EXPECT_FALSE(full_screen());
}

}  // namespace
}  // namespace tavir
