// The Win32 display under wine: the window it opens, and the picture in it
// read back from the screen, against the shared placement and scaler.
#include <gtest/gtest.h>

#include <windows.h>
#undef MessageBox

#include <cstdint>
#include <string>
#include <vector>

#include "picture_placement.hpp"
#include "picture_scale.hpp"
#include "win32_display.hpp"

namespace tavir {
namespace {

constexpr int width = 320;
constexpr int height = 200;
constexpr const char* title = "TAVIR display test";

// Every pixel differs from its neighbours, so a misplaced one shows.
uint32_t pattern(int x, int y) {
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 7 + y * 13) & 0xFF));
}

void open_display(Win32Display& display, bool windowed) {
    display.create_console();
    display.create_format();
    if (windowed) display.set_option("windowed output");
    display.open(title, width, height);
    display.create_surface(display.width(), display.height());
}

void show_pattern(Win32Display& display) {
    uint32_t* surface = display.lock();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) surface[y * width + x] = pattern(x, y);
    }
    display.unlock();
    display.copy_to_console();
    display.update();
}

HWND shown_window() { return FindWindowA("TAVIR display", title); }

struct Client {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

// The client area as the screen shows it.
Client read_back(HWND window) {
    Client client;
    RECT rect;
    GetClientRect(window, &rect);
    client.w = rect.right;
    client.h = rect.bottom;
    client.pixels.assign(static_cast<size_t>(client.w) * client.h, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.w;
    info.bmiHeader.biHeight = -client.h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.w, client.h);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.w, client.h, screen, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(client.h), client.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    for (uint32_t& pixel : client.pixels) pixel &= 0xFFFFFFu;
    return client;
}

// What the shared scaler draws for the pattern in an output of the client's size.
std::vector<uint32_t> expected_picture(const Client& client, PictureShape shape) {
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture[static_cast<size_t>(y) * width + x] = pattern(x, y);
    }
    std::vector<uint32_t> out(client.pixels.size(), 0);
    PictureScaler scaler;
    scaler.draw(picture.data(), width, height, out.data(), client.w,
                place_picture(width, height, client.w, client.h, shape));
    return out;
}

int mismatches(const Client& client, const std::vector<uint32_t>& expected) {
    int count = 0;
    for (size_t i = 0; i < expected.size(); ++i) count += client.pixels[i] != expected[i];
    return count;
}

RECT primary_monitor() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcMonitor;
}

TEST(Win32Display, WindowedOpensAtTheLargestWholeScaleThatFitsTwoThirdsOfTheDesktop) {
    Win32Display display;
    open_display(display, true);
    show_pattern(display);
    const HWND window = shown_window();
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& desk = monitor.rcWork;
    const WindowSize fresh = fresh_window_size(width, height, desk.right - desk.left, desk.bottom - desk.top,
                                               PictureShape::square);
    const Client client = read_back(window);
    EXPECT_EQ(client.w, fresh.w);
    EXPECT_EQ(client.h, fresh.h);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME, 0) << "resizable";
    EXPECT_EQ(mismatches(client, expected_picture(client, PictureShape::square)), 0);
    display.destroy_surface();
    display.destroy_format();
    display.destroy_console();
    EXPECT_EQ(shown_window(), nullptr) << "destroying the console closes the window";
}

TEST(Win32Display, AResizedWindowShowsThePictureAsTheSharedScalerPlacesIt) {
    const struct {
        int w, h;
        PictureShape shape;
    } cases[] = {{1000, 700, PictureShape::square},
                 {250, 180, PictureShape::square},
                 {800, 600, PictureShape::four_by_three},
                 {1000, 640, PictureShape::four_by_three}};
    for (const auto& c : cases) {
        Win32Display display(c.shape);
        open_display(display, true);
        const HWND window = shown_window();
        ASSERT_NE(window, nullptr);
        RECT frame{0, 0, c.w, c.h};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        display.key();
        show_pattern(display);
        const Client client = read_back(window);
        ASSERT_EQ(client.w, c.w);
        ASSERT_EQ(client.h, c.h);
        EXPECT_EQ(mismatches(client, expected_picture(client, c.shape)), 0) << c.w << "x" << c.h;
        display.destroy_console();
    }
}

TEST(Win32Display, FullScreenIsABorderlessWindowOverThePrimaryMonitor) {
    for (PictureShape shape : {PictureShape::square, PictureShape::four_by_three}) {
        Win32Display display(shape);
        open_display(display, false);
        show_pattern(display);
        const HWND window = shown_window();
        ASSERT_NE(window, nullptr);
        RECT rect;
        GetWindowRect(window, &rect);
        const RECT screen = primary_monitor();
        EXPECT_EQ((std::vector<long>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<long>{screen.left, screen.top, screen.right, screen.bottom}));
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
        const Client client = read_back(window);
        EXPECT_EQ(mismatches(client, expected_picture(client, shape)), 0);
        display.destroy_console();
    }
}

TEST(Win32Display, AFreshKeyPressOrClosingCountsAsTheKeyButARepeatDoesNot) {
    const struct {
        UINT message;
        LPARAM lparam;
        bool counts;
    } cases[] = {
        {WM_KEYDOWN, 1, true},
        {WM_SYSKEYDOWN, 1 | (1 << 29), true},
        {WM_KEYDOWN, 1 | (1 << 30), false},  // auto-repeat of a key held from before
        {WM_KEYUP, 1 | (1u << 30) | (1u << 31), false},
        {WM_CLOSE, 0, true},
    };
    for (const auto& c : cases) {
        Win32Display display;
        open_display(display, true);
        EXPECT_FALSE(display.key());
        PostMessageA(shown_window(), c.message, VK_SPACE, c.lparam);
        EXPECT_EQ(display.key(), c.counts) << std::hex << c.message << " " << c.lparam;
        EXPECT_EQ(display.key(), c.counts) << "and stays counted";
        EXPECT_NE(shown_window(), nullptr) << "the window stays until the console goes";
        display.destroy_console();
    }
}

TEST(Win32Display, CallsOutOfOrderThrowTheDisplaysError) {
    Win32Display display;
    EXPECT_THROW(display.open(title, width, height), DisplayError) << "no console";
    display.create_console();
    EXPECT_THROW(display.open(title, width, height), DisplayError) << "no format";
    EXPECT_THROW(display.key(), DisplayError) << "not open";
    EXPECT_THROW(display.lock(), DisplayError) << "no surface";
    display.create_format();
    display.open(title, width, height);
    EXPECT_THROW(display.open(title, width, height), DisplayError) << "open twice";
    display.create_surface(100, 100);
    EXPECT_THROW(display.copy_to_console(), DisplayError) << "a surface of another size";
    display.destroy_console();
}

}  // namespace
}  // namespace tavir
