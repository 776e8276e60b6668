#include "win32_window.hpp"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app_icon.h"
#include "platform/picture/picture_placement.hpp"
#include "platform/picture/picture_scale.hpp"
#include "platform/picture/refresh_cadence.hpp"
#include "platform/picture/player_overlay.hpp"

namespace tavir {

namespace {

constexpr const char* window_class_name = "TAVIR display";

[[noreturn]] void fail(const std::string& what) { throw WindowError(what); }

// The text comes in a buffer that Windows allocates and LocalFree releases. Line breaks and full
// stops at its end are cut so that it can close a longer message; a code with no text is given as
// its number.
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

// Reads the last error, so no other Win32 call may come between the failure and this.
[[noreturn]] void fail_system(const std::string& what) { fail(what + ": " + system_message(GetLastError())); }


// The media key a WM_APPCOMMAND stands for: from a remote, a keyboard's own
// driver, or a program; unknown for the commands that are no media key.
Key key_of_command(int command) {
    switch (command) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE: return Key::media_play_pause;
    case APPCOMMAND_MEDIA_PLAY: return Key::media_play;
    case APPCOMMAND_MEDIA_PAUSE: return Key::media_pause;
    case APPCOMMAND_MEDIA_STOP: return Key::media_stop;
    case APPCOMMAND_MEDIA_NEXTTRACK: return Key::media_next;
    case APPCOMMAND_MEDIA_PREVIOUSTRACK: return Key::media_previous;
    default: return Key::unknown;
    }
}

// The key a virtual-key code stands for.
Key key_of(WPARAM code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return static_cast<Key>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
    }
    if (code >= VK_F1 && code <= VK_F12) return static_cast<Key>(static_cast<uint32_t>(Key::f1) + (code - VK_F1));
    switch (code) {
    case VK_SPACE: return Key::space;
    case VK_OEM_COMMA: return Key::comma;
    case VK_OEM_PERIOD: return Key::period;
    // Where US and most other layouts have [ and ].
    case VK_OEM_4: return Key::left_bracket;
    case VK_OEM_6: return Key::right_bracket;
    case VK_OEM_2: return Key::slash;
    case VK_ESCAPE: return Key::escape;
    case VK_RETURN: return Key::enter;
    case VK_TAB: return Key::tab;
    case VK_BACK: return Key::backspace;
    case VK_LEFT: return Key::left;
    case VK_RIGHT: return Key::right;
    case VK_UP: return Key::up;
    case VK_DOWN: return Key::down;
    case VK_PRIOR: return Key::page_up;
    case VK_NEXT: return Key::page_down;
    case VK_HOME: return Key::home;
    case VK_END: return Key::end;
    case VK_SHIFT: return Key::shift;
    case VK_CONTROL: return Key::control;
    case VK_MENU: return Key::alt;
    case VK_LWIN:
    case VK_RWIN: return Key::super;
    // Taken here, these keys make no WM_APPCOMMAND as well.
    case VK_MEDIA_PLAY_PAUSE: return Key::media_play_pause;
    case VK_MEDIA_STOP: return Key::media_stop;
    case VK_MEDIA_NEXT_TRACK: return Key::media_next;
    case VK_MEDIA_PREV_TRACK: return Key::media_previous;
    default: return Key::unknown;
    }
}

// The keys that only change what other keys mean; AltGr comes as Ctrl and Alt.
bool is_modifier(WPARAM code) {
    // The lock keys belong here too, although key_of() gives them as unknown.
    switch (code) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

// GetKeyState is negative while a key is down. It answers for the moment of the message being
// handled, not for now, so a key press that waited in the queue still gets the modifiers it was
// typed with.
uint32_t modifiers_now() {
    uint32_t modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= modifier_shift;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= modifier_control;
    if (GetKeyState(VK_MENU) < 0) modifiers |= modifier_alt;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) modifiers |= modifier_super;
    return modifiers;
}

}  // namespace

// The open window: its handle, what it shows, and what happened to it.
struct DisplayWindow {
    HWND handle = nullptr;
    bool windowed = false;
    PictureShape shape = PictureShape::square;
    std::deque<WindowEvent> events;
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
    // The canvas holds pixels as scaled at placed; false once either changes.
    bool canvas_current = false;
    // Player mode's timeline while it is shown, drawn over the scaled picture.
    std::optional<TimelineView> timeline;
    bool timeline_drawn = false;
    // The left button went down on the timeline's track and the window still
    // has the pointer captured.
    bool dragging = false;
    // A WM_MOUSELEAVE is asked for.
    bool tracking_leave = false;
    // Where the window was before it went full screen; empty before.
    RECT window_frame{};
    // Also remembers which rectangles its last drawing touched, for present() to copy.
    PictureScaler scaler;
    RefreshCadence cadence;
    // While the window is open, Sleep keeps to a millisecond.
    bool fine_timer = false;

    // Destroying the window can send messages, a loss of focus among them, that still append to
    // events; the members live until this body ends.
    ~DisplayWindow() {
        drop_canvas();
        if (handle != nullptr) DestroyWindow(handle);
        if (fine_timer) timeEndPeriod(1);
    }

    // The DC lets go of the bitmap before the bitmap is deleted, as GDI requires. The canvas
    // points into the bitmap's memory, so it is cleared as well, and prepare_canvas() then builds
    // a new one.
    void drop_canvas() {
        if (canvas_dc != nullptr) {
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
        placed = Placement{};
        // The new bitmap holds no picture yet, so the next present must draw all of it.
        canvas_current = false;
        return true;
    }

    // whole: the bars too, as a repaint needs; otherwise only the picture's
    // rectangle, or given changes, which the canvas holds the picture before,
    // only what they reach.
    void present(HDC dc, bool whole, const KeptPicture* changes = nullptr) {
        RECT client;
        GetClientRect(handle, &client);
        // Minimized, the window has no client area. The return leaves canvas_current as it was, so
        // a picture that arrived meanwhile is still drawn later.
        if (client.right <= 0 || client.bottom <= 0 || !prepare_canvas(dc, client.right, client.bottom)) return;
        const Placement p = place_picture(width, height, canvas_w, canvas_h, shape);
        // The timeline's going leaves its band to paint black again.
        if (p.x != placed.x || p.y != placed.y || p.w != placed.w || p.h != placed.h || (timeline_drawn && !timeline)) {
            // The bars: whatever the last placement covered and this one does not.
            GdiFlush();
            std::fill_n(canvas, static_cast<size_t>(canvas_w) * static_cast<size_t>(canvas_h), 0u);
            placed = p;
            // The fill wiped the picture as well as the bars, so drawing only the changes would
            // leave the rest black: everything is drawn and copied.
            canvas_current = false;
            whole = true;
            changes = nullptr;
        }
        // A repaint of an unchanged picture skips this and only copies the canvas.
        if (!canvas_current) {
            // A queued BitBlt may still be reading the canvas; it has to finish before the CPU
            // writes there.
            GdiFlush();
            timeline_drawn = draw_picture_and_timeline(scaler, pixels.data(), width, height, canvas, canvas_w, canvas_h,
                                                       canvas_w, p, timeline ? &*timeline : nullptr, changes);
            canvas_current = true;
        }
        // The timeline's band may lie in the bars, so with it the whole canvas goes.
        if (whole || timeline_drawn) {
            BitBlt(dc, 0, 0, canvas_w, canvas_h, canvas_dc, 0, 0, SRCCOPY);
        } else {
            // These rectangles come from the drawing just above. A call without whole arrives here
            // only after a draw, because Win32Window::present returns early when the canvas is
            // current.
            for (const PictureRect& r : scaler.drawn()) BitBlt(dc, r.x, r.y, r.w, r.h, canvas_dc, r.x, r.y, SRCCOPY);
        }
    }

    // At most one present a display refresh, sleeping rather than spinning.
    void pace() {
        const auto wait = cadence.before_present(RefreshCadence::Clock::now());
        // Rounded up so as not to wake before the refresh: 3.2 ms becomes 4. A wait of zero or
        // less does not sleep.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
    }

    // A move to the client point in lparam, over the timeline's track when
    // it is there; while a drag from the track goes on, a seek.
    WindowEvent pointer_event(LPARAM lparam) const {
        WindowEvent event;
        event.kind = dragging ? WindowEvent::Kind::seek : WindowEvent::Kind::pointer_move;
        RECT client;
        GetClientRect(handle, &client);
        const std::optional<Ticks> tick = timeline_tick_at(client.right, client.bottom, width, height, shape,
                                                           GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), dragging);
        event.on_timeline = tick.has_value();
        event.tick = tick.value_or(0);
        return event;
    }

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            WindowEvent event;
            event.kind = WindowEvent::Kind::key;
            event.key = key_of(wparam);
            event.modifiers = modifiers_now();
            event.modifier_only = is_modifier(wparam);
            // Bit 30 is set on auto-repeat, and for a key held from before.
            event.repeat = (lparam & (1L << 30)) != 0;
            events.push_back(event);
            return 0;
        }
        case WM_SYSCHAR:
            return 0;
        case WM_APPCOMMAND: {
            // The others (volume, the browser's) stay the system's.
            const Key key = key_of_command(GET_APPCOMMAND_LPARAM(lparam));
            if (key == Key::unknown) break;
            WindowEvent event;
            event.kind = WindowEvent::Kind::key;
            event.key = key;
            events.push_back(event);
            return TRUE;
        }
        case WM_MOUSEMOVE: {
            if (!tracking_leave) {
                // One WM_MOUSELEAVE when the pointer next leaves the window.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle, 0};
                tracking_leave = TrackMouseEvent(&track) != 0;
            }
            events.push_back(pointer_event(lparam));
            return 0;
        }
        case WM_MOUSELEAVE: {
            tracking_leave = false;
            if (dragging) return 0;
            WindowEvent event;
            event.kind = WindowEvent::Kind::pointer_move;
            events.push_back(event);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            WindowEvent event = pointer_event(lparam);
            if (event.on_timeline) {
                // A press on the track seeks there, and a drag from it goes on
                // seeking, outside the window too.
                dragging = true;
                SetCapture(handle);
                event.kind = WindowEvent::Kind::seek;
                events.push_back(event);
                return 0;
            }
            // The second press of a double click is a press too, as on the
            // page: the two pauses cancel and the picture goes full screen or back.
            WindowEvent press;
            press.kind = WindowEvent::Kind::pointer_press;
            events.push_back(press);
            if (message == WM_LBUTTONDBLCLK) {
                WindowEvent twice;
                twice.kind = WindowEvent::Kind::pointer_double;
                events.push_back(twice);
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (dragging) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            dragging = false;
            return 0;
        case WM_CLOSE: {
            WindowEvent event;
            event.kind = WindowEvent::Kind::close;
            events.push_back(event);
            return 0;
        }
        case WM_SIZE: {
            WindowEvent event;
            event.kind = WindowEvent::Kind::resize;
            event.width = LOWORD(lparam);
            event.height = HIWORD(lparam);
            events.push_back(event);
            break;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            WindowEvent event;
            event.kind = WindowEvent::Kind::focus;
            event.focused = message == WM_SETFOCUS;
            events.push_back(event);
            break;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(handle, &paint);
            present(dc, true);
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
    // The first message to carry the object's pointer. From here on messages go to the object,
    // those sent before CreateWindowExA returns included; earlier ones find null and get the
    // default handling.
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
    if (GetClassInfoExA(GetModuleHandleA(nullptr), window_class_name, &window_class)) return;
    // CS_DBLCLKS: a double click's second press comes as WM_LBUTTONDBLCLK.
    window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    // The program's icon in the title bar, the taskbar and Alt+Tab.
    window_class.hIcon = LoadIconA(window_class.hInstance, MAKEINTRESOURCEA(TAVIR_ICON));
    window_class.hIconSm = static_cast<HICON>(LoadImageA(window_class.hInstance, MAKEINTRESOURCEA(TAVIR_ICON), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    window_class.lpszClassName = window_class_name;
    if (RegisterClassExA(&window_class) == 0) fail_system("Cannot open the display window");
}

// Returns when the thread's queue is empty and never waits for a message. Handlers run inside it,
// so events can be added and the window painted before it returns.
void pump_messages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

class Win32Window final : public Window {
public:
    ~Win32Window() override { close(); }

    void open(const WindowParams& params) override {
        close();
        register_window_class();

        const int width = params.width;
        const int height = params.height;
        const bool windowed = params.mode == WindowMode::windowed;
        // Held locally until the window is complete; a failure on the way destroys it and leaves
        // this object closed.
        auto window = std::make_unique<DisplayWindow>();
        window->windowed = windowed;
        window->shape = params.shape;
        window->width = width;
        window->height = height;
        window->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // A new window goes to the primary monitor, the one with the point 0,0. Full screen takes
        // all of it, a window the part left free by the taskbar.
        GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        const RECT& desk = monitor.rcWork;
        DWORD style = WS_POPUP;
        RECT frame = screen;
        if (windowed) {
            style = WS_OVERLAPPEDWINDOW;
            const WindowSize size = fresh_window_size(width, height, desk.right - desk.left, desk.bottom - desk.top, params.shape);
            frame = RECT{0, 0, size.w, size.h};
            // From client size to outer size; left and top turn negative, so only the differences
            // are used below.
            AdjustWindowRectEx(&frame, style, FALSE, 0);
            const int frame_w = frame.right - frame.left;
            const int frame_h = frame.bottom - frame.top;
            // Half of the space left over goes before the frame: a 759 high frame on a 1040 high
            // desk starts 140 down. With no space left it starts at the desk's edge, so the title
            // bar is not pushed off.
            const int x = desk.left + std::max(0, static_cast<int>(desk.right - desk.left - frame_w) / 2);
            const int y = desk.top + std::max(0, static_cast<int>(desk.bottom - desk.top - frame_h) / 2);
            frame = RECT{x, y, x + frame_w, y + frame_h};
        }
        CreateWindowExA(0, window_class_name, params.title.c_str(), style, frame.left, frame.top, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), window.get());
        // window_proc has stored the handle while CreateWindowExA was running.
        if (window->handle == nullptr) fail_system("Cannot open the display window");

        const HDC dc = GetDC(window->handle);
        // At 144 Hz the period is 1000000 / 144 = 6944 microseconds, cut to a whole number.
        const int refresh = GetDeviceCaps(dc, VREFRESH);
        ReleaseDC(window->handle, dc);
        // 0 and 1 mean the hardware's default rate: the cadence keeps its own.
        if (refresh > 1) window->cadence = RefreshCadence(std::chrono::microseconds(1000000 / refresh));
        window->fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;

        ShowWindow(window->handle, SW_SHOW);
        SetForegroundWindow(window->handle);
        // Sends WM_PAINT at once, so the window appears black, from the zeroed pixels, until the
        // first present.
        UpdateWindow(window->handle);
        // Events queued while opening, such as the first size and focus, move along and wait for
        // poll().
        window_ = std::move(window);
        pump_messages();
    }

    // Gives one event a call, so a caller repeats it until it returns false. The pumping happens
    // here, so without regular polls the window stops responding.
    bool poll(WindowEvent& event) override {
        if (!window_) return false;
        pump_messages();
        if (!window_ || window_->events.empty()) return false;
        event = window_->events.front();
        window_->events.pop_front();
        return true;
    }

    // Sleeps until a message arrives for the thread, one already queued included.
    void wait_for_event(int milliseconds) override {
        if (!window_ || !window_->events.empty()) return;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

    void copy_text(const std::string& text) override {
        if (!window_ || OpenClipboard(window_->handle) == 0) return;
        EmptyClipboard();
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        char* const copy = memory != nullptr ? static_cast<char*>(GlobalLock(memory)) : nullptr;
        if (copy != nullptr) {
            std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it takes it.
            if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
        } else if (memory != nullptr) {
            GlobalFree(memory);
        }
        CloseClipboard();
    }

    bool offer_download(const std::string&, const std::vector<uint8_t>&) override { return false; }

    void present(const KeptPicture& picture, const TimelineView* timeline) override {
        if (!window_) fail("Cannot update the display: it is not open");
        // An unchanged picture is left alone on the screen (the break, a paused
        // player), at the same pace; WM_PAINT still repaints it when uncovered.
        // A changed one is redrawn where it changed, when the canvas holds the
        // picture before.
        const bool same = !picture.any();
        bool canvas_before = window_->canvas_current;
        if (!same) {
            std::copy_n(picture.picture(), window_->pixels.size(), window_->pixels.begin());
            window_->canvas_current = false;
        }
        const std::optional<TimelineView> timeline_now =
            timeline != nullptr && shows_overlay(*timeline) ? std::optional<TimelineView>(*timeline) : std::nullopt;
        if (timeline_now != window_->timeline) {
            window_->timeline = timeline_now;
            window_->canvas_current = false;
            canvas_before = false;
        }
        window_->pace();
        if (same && window_->canvas_current) return;
        const HDC dc = GetDC(window_->handle);
        if (dc == nullptr) fail_system("Cannot update the display");
        window_->present(dc, false, canvas_before ? &picture : nullptr);
        ReleaseDC(window_->handle, dc);
    }

    void set_mode(WindowMode mode) override {
        // Nothing to do if the mode already holds. Going on would overwrite the saved frame with
        // the full-screen one.
        if (!window_ || (mode == WindowMode::windowed) == window_->windowed) return;
        const HWND handle = window_->handle;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // The monitor the window is on now, which need not be the primary one that open() uses.
        GetMonitorInfoA(MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT frame = monitor.rcMonitor;
        DWORD style = WS_POPUP | WS_VISIBLE;
        if (mode == WindowMode::windowed) {
            const RECT& desk = monitor.rcWork;
            // The style is replaced as a whole, so WS_VISIBLE has to be given again for a window
            // already shown.
            style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
            // The rectangle is empty if the window was opened full screen; a fresh size is then
            // worked out.
            if (window_->window_frame.right > window_->window_frame.left) {
                // Back where it was before it went full screen.
                frame = window_->window_frame;
            } else {
                const WindowSize size = fresh_window_size(window_->width, window_->height, desk.right - desk.left,
                                                          desk.bottom - desk.top, window_->shape);
                frame = RECT{0, 0, size.w, size.h};
                AdjustWindowRectEx(&frame, style, FALSE, 0);
                // Moves the outer corner to the desk's corner: with left -8 and top -31 on a desk
                // at 0,0, the frame shifts by 8 and 31.
                OffsetRect(&frame, desk.left - frame.left, desk.top - frame.top);
            }
        } else {
            GetWindowRect(handle, &window_->window_frame);
        }
        // Set before the style and size change, as those calls send messages that are handled
        // before they return.
        window_->windowed = mode == WindowMode::windowed;
        SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(style));
        // A new style shows in the borders only after SWP_FRAMECHANGED. The resize queues a resize
        // event, and the canvas is rebuilt at the next paint.
        SetWindowPos(handle, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER | SWP_FRAMECHANGED);
        pump_messages();
    }

    void close() override {
        // Events not yet polled are lost with the window. The pumping afterwards clears what is
        // left in the thread's queue.
        window_.reset();
        pump_messages();
    }

private:
    std::unique_ptr<DisplayWindow> window_;
};

}  // namespace

// No window exists until open() is called on the result.
std::unique_ptr<Window> make_win32_window() { return std::make_unique<Win32Window>(); }

}  // namespace tavir
