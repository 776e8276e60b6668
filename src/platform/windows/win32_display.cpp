/*
 * Shows a picture of 32-bit pixel words in a Win32 window, scaled on the CPU into a DIB and copied
 * out with GDI. DisplayWindow holds the state of one open window, and window_proc finds it through
 * the window's user data. copy_to_console only replaces the pixels; update, or a WM_PAINT, scales
 * them and puts them on the screen. Input arrives only while messages are pumped, which key() does
 * before it answers, so a caller has to keep asking for it. All of this belongs to the thread that
 * opened the window.
 */
#include "win32_display.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <algorithm>
#include <chrono>
#include <string>

#include "picture_scale.hpp"
#include "refresh_cadence.hpp"
#include "win32_message_box.hpp"

namespace tavir {

namespace {

constexpr const char* window_class_name = "TAVIR display";

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

// Windows allocates the text, so it is copied out and released here; a code without a text becomes
// "error 1234". The trailing line break and full stop go, so that "Access is denied.\r\n" can end
// a longer message as "Access is denied".
std::string system_message(DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

// Call it straight after the call that failed, as a later Win32 call may overwrite the last error.
[[noreturn]] void fail_system(const std::string& what) { fail(what + ": " + system_message(GetLastError())); }

}  // namespace

// The open window: its handle, what it shows, and the key it has seen.
struct DisplayWindow {
    HWND handle = nullptr;
    bool windowed = false;
    PictureShape shape = PictureShape::square;
    bool key_seen = false;
    int width = 0;
    int height = 0;
    // What the console shows: width x height pixel words.
    std::vector<uint32_t> pixels;
    // The client area as a top-down DIB, the picture scaled into it.
    HDC canvas_dc = nullptr;
    HBITMAP canvas_bitmap = nullptr;
    HGDIOBJ canvas_previous = nullptr;
    uint32_t* canvas = nullptr;
    int canvas_w = 0;
    int canvas_h = 0;
    Placement placed{};
    PictureScaler scaler;
    RefreshCadence cadence;
    // While the window is open, Sleep keeps to a millisecond.
    bool fine_timer = false;

    // DestroyWindow sends messages to window_proc before it returns, and they still reach this
    // object; its members are alive until this body ends. The timer period is given back only if
    // it was obtained, since the two calls must pair up.
    ~DisplayWindow() {
        drop_canvas();
        if (handle != nullptr) DestroyWindow(handle);
        if (fine_timer) timeEndPeriod(1);
    }

    void drop_canvas() {
        if (canvas_dc != nullptr) {
            // A bitmap cannot be deleted while a DC has it selected, so the DC's first bitmap goes
            // back in before either is deleted. The canvas pointer leads into the bitmap's own
            // memory and dies with it.
            SelectObject(canvas_dc, canvas_previous);
            DeleteDC(canvas_dc);
        }
        if (canvas_bitmap != nullptr) DeleteObject(canvas_bitmap);
        canvas_dc = nullptr;
        canvas_bitmap = nullptr;
        canvas = nullptr;
        canvas_w = canvas_h = 0;
    }

    // A black canvas of the client's size, kept while the size holds.
    bool prepare_canvas(HDC dc, int w, int h) {
        if (canvas != nullptr && w == canvas_w && h == canvas_h) return true;
        drop_canvas();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;  // rows from the top, as a frame holds them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;  // the 0x00RRGGBB word, its fourth byte unused
        void* bits = nullptr;
        canvas_bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (canvas_bitmap == nullptr) return false;
        canvas_dc = CreateCompatibleDC(dc);
        canvas_previous = SelectObject(canvas_dc, canvas_bitmap);
        canvas = static_cast<uint32_t*>(bits);
        canvas_w = w;
        canvas_h = h;
        // Forgetting the old placement makes present() see a change and lay out the new canvas.
        placed = Placement{};
        return true;
    }

    void present(HDC dc) {
        RECT client;
        GetClientRect(handle, &client);
        // A minimized window has an empty client area: nothing is drawn, and the pixels wait for
        // the next present.
        if (client.right <= 0 || client.bottom <= 0 || !prepare_canvas(dc, client.right, client.bottom)) return;
        const Placement p = place_picture(width, height, canvas_w, canvas_h, shape);
        if (p.x != placed.x || p.y != placed.y || p.w != placed.w || p.h != placed.h) {
            // The bars: whatever the last placement covered and this one does not.
            GdiFlush();
            std::fill_n(canvas, static_cast<size_t>(canvas_w) * static_cast<size_t>(canvas_h), 0u);
            placed = p;
        }
        // GDI may still have the last BitBlt queued; it must finish before the CPU writes to the
        // same memory. At 32 bits a pixel the DIB's rows have no padding, so canvas_w serves as
        // the row stride.
        GdiFlush();
        scaler.draw(pixels.data(), width, height, canvas, canvas_w, p);
        BitBlt(dc, 0, 0, canvas_w, canvas_h, canvas_dc, 0, 0, SRCCOPY);
    }

    // At most one present a display refresh, sleeping rather than spinning.
    void pace() {
        const auto wait = cadence.before_present(RefreshCadence::Clock::now());
        // Rounded up, so the sleep does not end before the refresh is due: a wait of 3.2 ms sleeps
        // for 4.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
    }

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
        // Neither message goes on to DefWindowProcA, so Alt+F4 and F10 count as plain keys and do
        // not close the window or enter its menu.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Bit 30 is set on auto-repeat: a key held from before does not count.
            if ((lparam & (1L << 30)) == 0) key_seen = true;
            return 0;
        // Passed on, an Alt combination would open the system menu or beep.
        case WM_SYSCHAR:
            return 0;
        // The window stays open: the request only counts as a key, and close_window() destroys it
        // later.
        case WM_CLOSE:
            key_seen = true;
            return 0;
        // Claiming the erase is done avoids a flash of background, as present() covers the whole
        // client area.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also marks the area as painted; without it Windows would keep sending
            // WM_PAINT.
            const HDC dc = BeginPaint(handle, &paint);
            present(dc);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_SETCURSOR:
            if (!windowed && LOWORD(lparam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        default:
            break;
        }
        return DefWindowProcA(handle, message, wparam, lparam);
    }
};

namespace {

LRESULT CALLBACK window_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE carries the pointer given to CreateWindowExA. Storing it here lets the messages
    // sent during creation reach the object; one that comes even earlier, such as
    // WM_GETMINMAXINFO, finds null and gets the default handling.
    if (message == WM_NCCREATE) {
        auto* window = static_cast<DisplayWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        window->handle = handle;
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<DisplayWindow*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
    if (window == nullptr) return DefWindowProcA(handle, message, wparam, lparam);
    return window->handle_message(message, wparam, lparam);
}

void register_window_class() {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    // The class outlives each window, and registering the name a second time would fail.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), window_class_name, &window_class)) return;
    // A change of either dimension invalidates the whole client area, so the picture is placed
    // afresh.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    window_class.lpszClassName = window_class_name;
    if (RegisterClassExA(&window_class) == 0) fail_system("Cannot open the display window");
}

// Takes the messages of every window on this thread and returns once the queue is empty, without
// waiting. Dispatching can paint, through window_proc.
void pump_messages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

Win32Display::Win32Display(PictureShape shape) : shape_(shape) {}

Win32Display::~Win32Display() { close_window(); }

void Win32Display::create_console() {
    close_window();
    start_console();
}

void Win32Display::open(std::string_view title, int width, int height) {
    check_can_open(window_ != nullptr, width, height);
    register_window_class();

    // Built in a local pointer: if a later step throws, the partly opened window is destroyed and
    // window_ stays null.
    auto window = std::make_unique<DisplayWindow>();
    window->windowed = windowed();
    window->shape = shape_;
    window->width = width;
    window->height = height;
    window->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The primary monitor is the one that holds the point 0,0. Its rcWork leaves out the taskbar,
    // which full screen covers and a window should not.
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    const RECT& desk = monitor.rcWork;
    DWORD style = WS_POPUP;
    RECT frame = screen;
    if (windowed()) {
        style = WS_OVERLAPPEDWINDOW;
        const WindowSize size = fresh_window_size(width, height, desk.right - desk.left, desk.bottom - desk.top, shape_);
        frame = RECT{0, 0, size.w, size.h};
        // Grows the client size by the borders and title bar, which moves left and top below zero;
        // hence the widths are taken as differences.
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        const int frame_w = frame.right - frame.left;
        const int frame_h = frame.bottom - frame.top;
        // Centred on the desktop: a frame 1296 wide on a desk of 1920 starts 312 from its left. A
        // frame larger than the desk starts at its corner, which keeps the title bar in reach.
        const int x = desk.left + std::max(0, static_cast<int>(desk.right - desk.left - frame_w) / 2);
        const int y = desk.top + std::max(0, static_cast<int>(desk.bottom - desk.top - frame_h) / 2);
        frame = RECT{x, y, x + frame_w, y + frame_h};
    }
    const std::string caption(title);
    CreateWindowExA(0, window_class_name, caption.c_str(), style, frame.left, frame.top, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), window.get());
    if (window->handle == nullptr) fail_system("Cannot open the display window");

    const HDC dc = GetDC(window->handle);
    // A rate of 60 Hz gives the cadence a period of 16666 microseconds.
    const int refresh = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(window->handle, dc);
    // 0 and 1 mean the hardware's default rate: the cadence keeps its own.
    if (refresh > 1) window->cadence = RefreshCadence(std::chrono::microseconds(1000000 / refresh));
    window->fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;

    ShowWindow(window->handle, SW_SHOW);
    SetForegroundWindow(window->handle);
    // Paints at once, through the pointer in the user data, before window_ is set.
    UpdateWindow(window->handle);
    window_ = std::move(window);
    pump_messages();
}

int Win32Display::width() {
    check_open(window_ != nullptr);
    return window_->width;
}

int Win32Display::height() {
    check_open(window_ != nullptr);
    return window_->height;
}

bool Win32Display::key() {
    check_open(window_ != nullptr);
    pump_messages();
    // Never cleared while the window is open; the next window starts without a key.
    return window_->key_seen;
}

void Win32Display::copy_to_console() {
    const bool open = window_ != nullptr;
    // With no window this call must not return, as the next line uses window_. The surface has to
    // hold width x height words, which present() reads.
    const std::vector<uint32_t>& surface = surface_to_copy(open, open ? window_->width : 0, open ? window_->height : 0);
    window_->pixels = surface;
}

void Win32Display::update() {
    check_can_update(window_ != nullptr);
    // The wait comes before the DC is taken, so the DC is held only while drawing.
    window_->pace();
    const HDC dc = GetDC(window_->handle);
    if (dc == nullptr) fail_system("Cannot update the display");
    window_->present(dc);
    ReleaseDC(window_->handle, dc);
}

void Win32Display::destroy_console() {
    close_window();
    end_console();
}

void Win32Display::report(const DisplayError& error) {
    // The box has no owner, so it can be shown with or without a display window.
    Win32MessageBox box;
    box.show(error.what(), "TAVIR - display error", box_error_flags);
}

void Win32Display::close_window() {
    window_.reset();
    // Clears what the destroyed window left in the thread's queue.
    pump_messages();
}

}  // namespace tavir
