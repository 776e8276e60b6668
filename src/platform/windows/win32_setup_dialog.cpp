#include "win32_setup_dialog.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <optional>
#include <string>
#include <utility>

#include "app_icon.h"
#include "loop/echoed_message_box.hpp"
#include "setup_dialog_ids.h"
#include "loop/setup_logic.hpp"
#include "win32_message_box.hpp"

namespace tavir {

namespace {

// What one open dialog works on; the dialog procedure finds it through the
// window's user data, the output list's procedure through its parent's.
struct DialogState {
    const SetupOffer& offer;
    SetupAnswer answer;
    std::optional<Win32MessageBox> owned_box;
    std::optional<EchoedMessageBox> echoed_box;
    std::optional<SetupLogic> logic;
    WNDPROC previous_output_proc = nullptr;
};

DialogState* state_of(HWND dialog) { return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

HWND control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void show_list(HWND dialog, int id, const ChoiceList& list) {
    const HWND combo = control(dialog, id);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : list.entries) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(list.selection), 0);
}

int selection_of(HWND dialog, int id) {
    return static_cast<int>(SendMessageA(control(dialog, id), CB_GETCURSEL, 0, 0));
}

std::string window_text(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string text_of(HWND dialog, int id) { return window_text(control(dialog, id)); }

// Every command message that reaches the output list applies the output it
// shows and refills the device list, before the list's own procedure sees it.
LRESULT CALLBACK output_list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND dialog = GetParent(list);
    DialogState* state = state_of(dialog);
    if (message == WM_COMMAND) {
        state->logic->select_output(static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)));
        state->logic->output_list_command();
        show_list(dialog, SETUP_DEVICE_LIST, state->logic->model().device_list);
        const HWND devices = control(dialog, SETUP_DEVICE_LIST);
        InvalidateRect(devices, nullptr, TRUE);
        UpdateWindow(devices);
    }
    return CallWindowProcA(state->previous_output_proc, list, message, wparam, lparam);
}

void open_dialog(HWND dialog, DialogState& state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    state.owned_box.emplace(dialog);
    state.echoed_box.emplace(*state.owned_box);
    state.logic.emplace(state.offer, *state.echoed_box);
    state.logic->open();
    const SetupModel& model = state.logic->model();
    show_list(dialog, SETUP_OUTPUT_LIST, model.output_list);
    // Replaced only once its entries are in, as the list has always been.
    const HWND output_list = control(dialog, SETUP_OUTPUT_LIST);
    state.previous_output_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(output_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(output_list_proc)));
    show_list(dialog, SETUP_MODE_LIST, model.mode_list);
    show_list(dialog, SETUP_MIXER_LIST, model.mixer_list);
    show_list(dialog, SETUP_DEVICE_LIST, model.device_list);
}

// The lists' current picks go to the logic first; the mode list's edit field
// may hold free text, which selects the entry it names or none.
SetupAnswer accept(HWND dialog, DialogState& state) {
    SetupLogic& logic = *state.logic;
    logic.select_device(selection_of(dialog, SETUP_DEVICE_LIST));
    logic.select_mixer(selection_of(dialog, SETUP_MIXER_LIST));
    logic.edit_mode_text(text_of(dialog, SETUP_MODE_LIST));
    return logic.accept();
}

// The program's icon in the dialog's title bar and its taskbar button.
void show_program_icon(HWND dialog) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    for (const auto& [kind, size] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const int pixels = GetSystemMetrics(size);
        const HANDLE icon = LoadImageA(program, MAKEINTRESOURCEA(TAVIR_ICON), IMAGE_ICON, pixels, pixels, 0);
        if (icon != nullptr) SendMessageA(dialog, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

// How wide the title bar must be to show the caption whole, in the system's
// caption font: the text, the program's icon before it, the close box after
// it, the frame on both sides, and a little room between each.
int caption_width_needed(HWND dialog) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == 0) return 0;
    const HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    if (font == nullptr) return 0;
    const std::string title = window_text(dialog);
    const HDC dc = GetDC(dialog);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE text{};
    GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &text);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    DeleteObject(font);
    RECT window{};
    RECT client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    const int frame = (window.right - window.left) - (client.right - client.left);
    const int room = 4 * GetSystemMetrics(SM_CXEDGE);
    return frame + GetSystemMetrics(SM_CXSMICON) + text.cx + metrics.iCaptionWidth + 3 * room;
}

// The template's 206 units leave the caption cut in the system's caption font
// ("T A V I R - a quorle...iends presentation"): a dialog too narrow for it
// grows about its centre, and its controls move with its middle.
void fit_caption(HWND dialog) {
    RECT window{};
    GetWindowRect(dialog, &window);
    const int width = window.right - window.left;
    const int grow = caption_width_needed(dialog) - width;
    if (grow <= 0) return;
    const int shift = grow / 2;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(child, nullptr, place.left + shift, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(dialog, nullptr, window.left - shift, window.top, width + grow, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK setup_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        show_program_icon(dialog);
        fit_caption(dialog);
        open_dialog(dialog, *reinterpret_cast<DialogState*>(lparam));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    DialogState* state = state_of(dialog);
    switch (LOWORD(wparam)) {
    case IDOK:
        state->answer = accept(dialog, *state);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        state->answer = state->logic->cancel();
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// The system's failure to create the dialog (-1) leaves the answer "not shown".
SetupAnswer Win32SetupDialog::run(const SetupOffer& offer) {
    DialogState state{offer, {}, {}, {}, {}, nullptr};
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(SETUP_DIALOG), nullptr, setup_dialog_proc,
                    reinterpret_cast<LPARAM>(&state));
    return state.answer;
}

}  // namespace tavir
