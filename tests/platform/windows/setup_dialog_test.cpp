// The real dialog 109 under wine, driven from a second thread as a user would:
// keys to the lists and buttons, then what the lists show and what the dialog
// answers. What each command means is the setup logic's test.
#include <gtest/gtest.h>

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <map>
#include <optional>
#include <vector>

#include "platform/null/null_platform.hpp"
#include "platform/windows/win32_setup_dialog.hpp"

namespace tavir {
namespace {

using null::CallLog;

// Runs the modal dialog on the test's own thread, which stays inside run() until the dialog ends,
// while a second thread finds the window, works its controls and dismisses it. Choices go to a
// FakeSound that writes its calls to a CallLog. What the second thread sees is carried out in
// captured locals, which are checked after it has been joined. Each act therefore has to end the
// dialog as its last step, or run() would not return.
constexpr const char* dialog_title = "T A V I R - a quorlen & friends presentation";
// The class Windows gives its standard dialogs, message boxes included, so one search serves for
// both the setup dialog and its warning.
constexpr const char* dialog_class = "#32770";

HWND wait_for_window(const char* title, HWND owner = nullptr) {
    // Up to 500 tries 10 ms apart, about five seconds, then null.
    for (int i = 0; i < 500; ++i) {
        const HWND found = FindWindowA(dialog_class, title);
        // A dialog can be found before it is shown, so visibility counts as well. With an owner
        // given, a window of the same title belonging to another is passed over and the search
        // goes on.
        if (found != nullptr && IsWindowVisible(found) && (owner == nullptr || GetWindow(found, GW_OWNER) == owner)) {
            return found;
        }
        Sleep(10);
    }
    return nullptr;
}

struct ListView {
    std::vector<std::string> entries;
    // The index of the chosen entry, or -1 when none is chosen.
    int selection;
    std::string text;
};

// What a list shows, read through the control's own messages.
ListView list_of(HWND dialog, int id) {
    const HWND combo = GetDlgItem(dialog, id);
    ListView view;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is told no buffer size, so an entry has to fit in 255 characters and its
        // terminator.
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        view.entries.emplace_back(text);
    }
    view.selection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    char text[256] = {};
    // Read apart from the selection, because an editable list can show text that is none of its
    // entries.
    GetWindowTextA(combo, text, sizeof text);
    view.text = text;
    return view;
}

// A key pressed on a list, handled before this returns.
void press_on_list(HWND list, WPARAM key) {
    // SendMessage to a window of another thread waits until that thread has dealt with it, so the
    // caller can inspect lists and log straight away. It also bypasses the message queue, and with
    // it the dialog's key handling.
    SendMessageA(list, WM_KEYDOWN, key, 1);
    SendMessageA(list, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// A key pressed where the dialog's own message loop sees it first, as it
// does Return and Escape.
void press_in_dialog(HWND window, WPARAM key) {
    // Posting only queues the key and returns at once. Nothing may be read from the dialog
    // afterwards, since it may already be closing.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// The offer the dialog opens on: the given settings, and the devices of each
// output, each listing logged as "devices CODE".
struct Offered {
    CallLog log;
    std::map<int, std::vector<std::string>> devices{{output_primary, {"Built-in Audio", "USB Headset"}},
                                                    {output_secondary, {"default"}}};
    SetupOffer offer;

    explicit Offered(SoundChoices sound = {}) {
        offer.sound = sound;
        offer.devices = [this](int output) {
            log.push_back("devices " + std::to_string(output));
            return devices[output];
        };
    }
};

// Runs the dialog on this thread and act on another once it is on the screen.
SetupAnswer run_dialog(const SetupOffer& offer, const std::function<void(HWND)>& act) {
    std::thread user([&] {
        const HWND dialog = wait_for_window(dialog_title);
        ASSERT_NE(dialog, nullptr) << "the dialog did not appear";
        act(dialog);
    });
    Win32SetupDialog dialog;
    const SetupAnswer answer = dialog.run(offer);
    user.join();
    return answer;
}

// The whole text of a call must match; where it stands in the log does not matter.
bool logged(const CallLog& log, const std::string& call) { return std::find(log.begin(), log.end(), call) != log.end(); }

constexpr auto ok = SetupAnswer::Outcome::ok;
constexpr auto cancelled = SetupAnswer::Outcome::cancelled;

TEST(Win32SetupDialog, ShowsTheOfferedSettingsAndEscapeCancels) {
    Offered offered({output_primary, 1, 1, true});
    ListView output, device, mixer, mode;
    HWND focus = nullptr;
    HWND output_list = nullptr;
    const SetupAnswer answer = run_dialog(offered.offer, [&](HWND dialog) {
        output = list_of(dialog, 1012);
        device = list_of(dialog, 1010);
        mixer = list_of(dialog, 1011);
        mode = list_of(dialog, 1005);
        output_list = GetDlgItem(dialog, 1012);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
        focus = gui.hwndFocus;
        press_in_dialog(GetDlgItem(dialog, 1012), VK_ESCAPE);
    });
    // Cancel gives back the settings as the dialog found them.
    EXPECT_EQ(answer.outcome, cancelled);
    EXPECT_EQ(answer.sound, offered.offer.sound);
    EXPECT_EQ(answer.mode, std::nullopt);

    EXPECT_EQ(output.entries, (std::vector<std::string>{"Direct Sound", "Windows Multimedia WaveOut"}));
    EXPECT_EQ(output.selection, 0);
    EXPECT_EQ(device.entries, (std::vector<std::string>{"Built-in Audio", "USB Headset"}));
    EXPECT_EQ(device.selection, 1);
    EXPECT_EQ(mixer.entries.size(), 7u);
    EXPECT_EQ(mixer.text, "Standard Blend Mode Mixer with MU-Law compression");
    EXPECT_EQ(mode.entries, (std::vector<std::string>{"Fullscreen", "Windowed"}));
    EXPECT_EQ(mode.text, "Windowed");
    EXPECT_EQ(focus, output_list) << "the first list with a tab stop has the focus";
}

// The title bar holds the whole caption in the system's caption font beside
// the icon and the close box, and a dialog grown for it keeps its controls in
// the middle: the group boxes' margins stay as the template's 6 and 9 units.
TEST(Win32SetupDialog, ShowsItsWholeCaptionWithTheControlsInTheMiddle) {
    Offered offered;
    int title_room = 0;
    int caption = 0;
    int left_margin = 0;
    int right_margin = 0;
    RECT template_margins{6, 0, 9, 0};
    run_dialog(offered.offer, [&](HWND dialog) {
        MapDialogRect(dialog, &template_margins);
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        ASSERT_NE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0), 0);
        const HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
        const HDC dc = GetDC(dialog);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE text{};
        GetTextExtentPoint32A(dc, dialog_title, static_cast<int>(std::string(dialog_title).size()), &text);
        SelectObject(dc, previous);
        ReleaseDC(dialog, dc);
        DeleteObject(font);
        caption = text.cx;
        RECT window{};
        RECT client{};
        GetWindowRect(dialog, &window);
        GetClientRect(dialog, &client);
        title_room = client.right - GetSystemMetrics(SM_CXSMICON) - metrics.iCaptionWidth;
        // The widest controls are the two group boxes, the last two in the template.
        RECT box{};
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if ((GetWindowLongA(child, GWL_STYLE) & 0xF) == BS_GROUPBOX && std::string(name) == "Button") {
                GetWindowRect(child, &box);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
            }
        }
        left_margin = box.left;
        right_margin = client.right - box.right;
        press_in_dialog(GetDlgItem(dialog, 1012), VK_ESCAPE);
    });
    EXPECT_GT(caption, 0);
    EXPECT_GE(title_room, caption) << "the caption is cut";
    EXPECT_NEAR(right_margin - left_margin, template_margins.right - template_margins.left, 2)
        << "the controls are not in the middle: " << left_margin << " and " << right_margin;
}

TEST(Win32SetupDialog, ChoosingWaveOutAppliesItAtOnceAndRefillsTheDevices) {
    Offered offered;
    ListView device;
    bool listed_before_ok = false;
    const SetupAnswer answer = run_dialog(offered.offer, [&](HWND dialog) {
        press_on_list(GetDlgItem(dialog, 1012), VK_DOWN);
        listed_before_ok = logged(offered.log, "devices 1");
        device = list_of(dialog, 1010);
        press_in_dialog(GetDlgItem(dialog, 1012), VK_RETURN);
    });
    EXPECT_TRUE(listed_before_ok);
    EXPECT_EQ(device.entries, (std::vector<std::string>{"default"}));
    EXPECT_EQ(device.selection, 0);
    EXPECT_EQ(answer.outcome, ok);
    EXPECT_EQ(answer.sample_rate, 44100);
    EXPECT_EQ(answer.mode, WindowMode::windowed);
    EXPECT_EQ(answer.sound, (SoundChoices{output_secondary, 0, 0, false}));
}

TEST(Win32SetupDialog, OkWithAMuLawMixerShowsTheWarningOwnedByTheDialog) {
    Offered offered({output_primary, 0, 5, true});
    HWND owner = nullptr;
    HWND box = nullptr;
    LONG box_style = 0;
    const SetupAnswer answer = run_dialog(offered.offer, [&](HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        box = wait_for_window("WARNING!", dialog);
        ASSERT_NE(box, nullptr) << "no warning box";
        owner = GetWindow(box, GW_OWNER);
        box_style = GetWindowLongA(box, GWL_EXSTYLE);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog waits for the box";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_NE(owner, nullptr);
    EXPECT_NE(box_style & WS_EX_TOPMOST, 0) << "system-modal";
    EXPECT_EQ(answer.outcome, ok);
    EXPECT_EQ(answer.sound, (SoundChoices{output_primary, 0, 5, true}));
}

TEST(Win32SetupDialog, FreeTextInTheModeListChoosesNoMode) {
    const struct {
        const char* typed;
        std::optional<WindowMode> mode;
    } cases[] = {{"Fullscreen", WindowMode::full_screen}, {"Windowed", WindowMode::windowed}, {"full screen please", std::nullopt}};
    for (const auto& c : cases) {
        Offered offered;
        const SetupAnswer answer = run_dialog(offered.offer, [&](HWND dialog) {
            const HWND edit = FindWindowExA(GetDlgItem(dialog, 1005), nullptr, "Edit", nullptr);
            ASSERT_NE(edit, nullptr);
            SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(answer.outcome, ok) << c.typed;
        EXPECT_EQ(answer.mode, c.mode) << c.typed;
    }
}

TEST(Win32SetupDialog, TheCloseBoxCancels) {
    Offered offered;
    EXPECT_EQ(run_dialog(offered.offer, [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }).outcome, cancelled);
}

}  // namespace
}  // namespace tavir
