// The Win32 display under wine: the window it opens, and the picture in it
// read back from the screen, against the shared placement and scaler.
#include <gtest/gtest.h>

#include <windows.h>
#undef MessageBox

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture/picture_placement.hpp"
#include "platform/picture/picture_scale.hpp"
#include "platform/windows/win32_window.hpp"
#include "support/kept_frame.hpp"

namespace tavir {
namespace {

constexpr int width = 320;
constexpr int height = 200;
// Also the text by which shown_window finds the window, so both have to use this constant.
constexpr const char* title = "TAVIR display test";

// Every pixel differs from its neighbours, so a misplaced one shows.
uint32_t pattern(int x, int y) {
    // Red is x, green is y and blue mixes the two: the pixel at (3, 2) has blue 21 + 26 = 47 and
    // is 0x03022F. The top byte stays zero, as in the pixels read_back gives. From x = 256 on, a
    // row repeats its first 64 pixels.
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 7 + y * 13) & 0xFF));
}

void open_window(Window& window, bool windowed, PictureShape shape = PictureShape::square) {
    window.open(WindowParams{title, width, height, windowed ? WindowMode::windowed : WindowMode::full_screen, shape});
}

// Rows run from the top down without gaps, so pixel (x, y) is at y * width + x. expected_picture
// builds the same picture, and the two have to stay alike.
void show_pattern(Window& window) {
    KeptPicture kept_frame;
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) frame[static_cast<size_t>(y) * width + x] = pattern(x, y);
    }
    window.present(testing::kept(kept_frame, frame), nullptr);
}

// Takes every event waiting; the last key or close among them, if any.
bool last_key_or_close(Window& window, WindowEvent& last) {
    // The queue is emptied to the end even after a match, so nothing is left for the next call.
    // Other kinds of event, such as pointer moves, are dropped. If there is no match, last is left
    // as it was.
    bool found = false;
    WindowEvent event;
    while (window.poll(event)) {
        if (event.kind == WindowEvent::Kind::key || event.kind == WindowEvent::Kind::close) {
            last = event;
            found = true;
        }
    }
    return found;
}

// Looks the window up by its class and title through the system, not through the Window object. It
// gives null when there is none, which the tests use to see that close really removed it.
HWND shown_window() { return FindWindowA("TAVIR display", title); }

// The size of the client area and its pixels as 0x00RRGGBB, row by row from the top, w to a row.
struct Client {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

// The client area as the screen shows it.
Client read_back(HWND window) {
    Client client;
    RECT rect;
    GetClientRect(window, &rect);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    client.w = rect.right;
    client.h = rect.bottom;
    client.pixels.assign(static_cast<size_t>(client.w) * client.h, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.w;
    // A negative height asks for the rows from the top down. With a positive one GetDIBits would
    // give the bottom row first, and the picture would be compared upside down.
    info.bmiHeader.biHeight = -client.h;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the bitmap fits the vector exactly.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    // Made from the window's context and not from the memory one, which starts out with a single
    // monochrome pixel and would give a monochrome bitmap.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.w, client.h);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.w, client.h, screen, 0, 0, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a context, so the old one is put back
    // before the pixels are fetched.
    SelectObject(memory, previous);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(client.h), client.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    // The fourth byte of a BI_RGB pixel has no defined value, so it is cleared before anything is
    // compared.
    for (uint32_t& pixel : client.pixels) pixel &= 0xFFFFFFu;
    return client;
}

// What the shared scaler draws for the pattern in an output of the client's size.
std::vector<uint32_t> expected_picture(const Client& client, PictureShape shape) {
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture[static_cast<size_t>(y) * width + x] = pattern(x, y);
    }
    // What the scaler does not draw stays 0, so the bars around the picture are compared too and
    // have to be black on the screen.
    std::vector<uint32_t> out(client.pixels.size(), 0);
    PictureScaler scaler;
    scaler.draw(picture.data(), width, height, out.data(), client.w,
                place_picture(width, height, client.w, client.h, shape));
    return out;
}

// Both have to be of the same size; expected_picture sees to that by taking its size from the
// client's pixels.
int mismatches(const Client& client, const std::vector<uint32_t>& expected) {
    int count = 0;
    for (size_t i = 0; i < expected.size(); ++i) count += client.pixels[i] != expected[i];
    return count;
}

// The primary monitor has its top left corner at 0, 0, so that point finds it. rcMonitor is the
// whole screen, with the taskbar, which a full-screen window has to cover. cbSize must be set
// before the call.
RECT primary_monitor() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcMonitor;
}

TEST(Win32Window, WindowedOpensAtTheLargestWholeScaleThatFitsTwoThirdsOfTheDesktop) {
    const std::unique_ptr<Window> made = make_win32_window();
    Window& display = *made;
    open_window(display, true);
    show_pattern(display);
    const HWND window = shown_window();
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The work area leaves out the taskbar, unlike the whole monitor used for full screen.
    const RECT& desk = monitor.rcWork;
    const WindowSize fresh = fresh_window_size(width, height, desk.right - desk.left, desk.bottom - desk.top,
                                               PictureShape::square);
    const Client client = read_back(window);
    EXPECT_EQ(client.w, fresh.w);
    EXPECT_EQ(client.h, fresh.h);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME, 0) << "resizable";
    EXPECT_EQ(mismatches(client, expected_picture(client, PictureShape::square)), 0);
    display.close();
    EXPECT_EQ(shown_window(), nullptr) << "closing closes the window";
}

// The sizes cover a window larger than the picture, one smaller than it (250 by 180), one of
// exactly 4:3, and one wider than 4:3, where 640 down takes only about 853 of the 1000 across. The
// shape is given at open, so each case has a window of its own.
TEST(Win32Window, AResizedWindowShowsThePictureAsTheSharedScalerPlacesIt) {
    const struct {
        int w, h;
        PictureShape shape;
    } cases[] = {{1000, 700, PictureShape::square},
                 {250, 180, PictureShape::square},
                 {800, 600, PictureShape::four_by_three},
                 {1000, 640, PictureShape::four_by_three}};
    for (const auto& c : cases) {
        const std::unique_ptr<Window> made = make_win32_window();
        Window& display = *made;
        open_window(display, true, c.shape);
        const HWND window = shown_window();
        ASSERT_NE(window, nullptr);
        // SetWindowPos takes the outer size, so the wanted client size is first grown by the frame
        // and caption. The left and top then become negative, which is why the differences are
        // passed on.
        RECT frame{0, 0, c.w, c.h};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        WindowEvent event;
        // Called only to let the window work through the messages of the resize before the picture
        // is drawn; what it finds is not used.
        last_key_or_close(display, event);
        show_pattern(display);
        const Client client = read_back(window);
        // If the system gave another size, the comparison below would be of some other case, so
        // the test stops here.
        ASSERT_EQ(client.w, c.w);
        ASSERT_EQ(client.h, c.h);
        EXPECT_EQ(mismatches(client, expected_picture(client, c.shape)), 0) << c.w << "x" << c.h;
        display.close();
    }
}

TEST(Win32Window, FullScreenIsABorderlessWindowOverThePrimaryMonitor) {
    for (PictureShape shape : {PictureShape::square, PictureShape::four_by_three}) {
        const std::unique_ptr<Window> made = make_win32_window();
        Window& display = *made;
        open_window(display, false, shape);
        show_pattern(display);
        const HWND window = shown_window();
        ASSERT_NE(window, nullptr);
        RECT rect;
        GetWindowRect(window, &rect);
        const RECT screen = primary_monitor();
        // The four edges are compared as vectors so that a failure prints them all. The extra
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ((std::vector<long>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<long>{screen.left, screen.top, screen.right, screen.bottom}));
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
        const Client client = read_back(window);
        EXPECT_EQ(mismatches(client, expected_picture(client, shape)), 0);
        display.close();
    }
}

// The messages are posted as the system would send them. In lparam the low bits hold the repeat
// count, bit 29 says that Alt is down, bit 30 that the key was down before, and bit 31 that it is
// being released. So 1 | (1 << 30) on a key down is a repeat, and a key up must give no event at
// all.
TEST(Win32Window, KeysComeOutWithTheirIdentityAndAHeldOneAsARepeat) {
    const struct {
        UINT message;
        WPARAM key;
        LPARAM lparam;
        bool event;
        WindowEvent::Kind kind;
        Key identity;
        bool repeat;
    } cases[] = {
        {WM_KEYDOWN, VK_SPACE, 1, true, WindowEvent::Kind::key, Key::space, false},
        {WM_SYSKEYDOWN, VK_RETURN, 1 | (1 << 29), true, WindowEvent::Kind::key, Key::enter, false},
        // Auto-repeat, or a key held from before the window had it.
        {WM_KEYDOWN, VK_SPACE, 1 | (1 << 30), true, WindowEvent::Kind::key, Key::space, true},
        {WM_KEYUP, VK_SPACE, 1 | (1u << 30) | (1u << 31), false, WindowEvent::Kind::key, Key::unknown, false},
        {WM_KEYDOWN, VK_F11, 1, true, WindowEvent::Kind::key, Key::f11, false},
        {WM_KEYDOWN, 'J', 1, true, WindowEvent::Kind::key, letter_key('j'), false},
        {WM_KEYDOWN, VK_OEM_PERIOD, 1, true, WindowEvent::Kind::key, Key::period, false},
        {WM_KEYDOWN, VK_NEXT, 1, true, WindowEvent::Kind::key, Key::page_down, false},
        {WM_CLOSE, 0, 0, true, WindowEvent::Kind::close, Key::unknown, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Window> made = make_win32_window();
        Window& window = *made;
        open_window(window, true);
        WindowEvent event;
        // Empties the queue after opening, so that what the next call finds can only come from the
        // posted message.
        EXPECT_FALSE(last_key_or_close(window, event));
        PostMessageA(shown_window(), c.message, c.key, c.lparam);
        ASSERT_EQ(last_key_or_close(window, event), c.event) << std::hex << c.message << " " << c.key;
        if (c.event) {
            EXPECT_EQ(event.kind, c.kind) << std::hex << c.message << " " << c.key;
            EXPECT_EQ(event.key, c.identity) << std::hex << c.message << " " << c.key;
            EXPECT_EQ(event.repeat, c.repeat) << std::hex << c.message << " " << c.key;
        }
        // Holds for WM_CLOSE too: left to its default handling it would destroy the window, but
        // here it is only reported, and the program decides when to close.
        EXPECT_NE(shown_window(), nullptr) << "the window stays until it is closed";
    }
}

// The handle is taken once and used after both switches, so the mode has to change on the same
// window and not by making a new one.
TEST(Win32Window, SwitchesToFullScreenAndBack) {
    const std::unique_ptr<Window> made = make_win32_window();
    Window& window = *made;
    open_window(window, true);
    const HWND handle = shown_window();
    ASSERT_NE(handle, nullptr);
    window.set_mode(WindowMode::full_screen);
    RECT rect;
    GetWindowRect(handle, &rect);
    const RECT screen = primary_monitor();
    EXPECT_EQ((std::vector<long>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<long>{screen.left, screen.top, screen.right, screen.bottom}));
    EXPECT_EQ(GetWindowLongA(handle, GWL_STYLE) & WS_CAPTION, 0);
    window.set_mode(WindowMode::windowed);
    EXPECT_NE(GetWindowLongA(handle, GWL_STYLE) & WS_CAPTION, 0);
}

}  // namespace
}  // namespace tavir
