// Looks at tavir.exe's windows from outside, for the end-to-end runs under wine:
//   probe dialog          the setup dialog's four lists: "ID SELECTION ENTRY|ENTRY|..."
//   probe window TITLE    a window's client and screen size and whether it has a frame
//   probe box CAPTION     a message box's text and whether it stays on top (system-modal), then presses its OK
//   probe file PROGRAM    a program's version texts, as Explorer's properties show them, and its icon count
//   probe desktop FILE    stays on the desktop until ended, and writes FILE once it is there
//   probe command TITLE C sends a window the media key C (play_pause, play, pause, stop,
//                         next, previous) as WM_APPCOMMAND, as a remote or a keyboard's driver does
// Each waits up to 30 s for its window and exits 1 when none appears.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND wait_for(const char* window_class, const char* title) {
    for (int i = 0; i < 3000; ++i) {
        const HWND found = FindWindowA(window_class, title);
        if (found != nullptr && IsWindowVisible(found)) return found;
        Sleep(10);
    }
    std::fprintf(stderr, "probe: no window \"%s\"\n", title);
    return nullptr;
}

void print_list(HWND dialog, int id) {
    const HWND combo = GetDlgItem(dialog, id);
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    std::printf("%d %d ", id, static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)));
    // Asked in UTF-16: wine hands another process's list texts over in that form.
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::printf("%s%ls", i > 0 ? "|" : "", text);
    }
    std::printf("\n");
}

// "NAME TEXT" for each version text NAME the program carries in US English, Unicode.
void print_version_texts(const char* program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program, &ignored);
    if (size == 0) {
        std::printf("no version information\n");
        return;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(program, 0, size, data.data())) return;
    for (const char* name : {"ProductName", "ProductVersion", "FileVersion", "FileDescription", "LegalCopyright"}) {
        const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
        char* text = nullptr;
        UINT length = 0;
        if (VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) && length > 0) {
            std::printf("%s %s\n", name, text);
        }
    }
}

// The WM_APPCOMMAND number of a media key's name, or 0.
int app_command(const std::string& name) {
    const std::pair<const char*, int> commands[] = {
        {"play_pause", APPCOMMAND_MEDIA_PLAY_PAUSE}, {"play", APPCOMMAND_MEDIA_PLAY},
        {"pause", APPCOMMAND_MEDIA_PAUSE},           {"stop", APPCOMMAND_MEDIA_STOP},
        {"next", APPCOMMAND_MEDIA_NEXTTRACK},        {"previous", APPCOMMAND_MEDIA_PREVIOUSTRACK},
    };
    for (const auto& [known, command] : commands) {
        if (name == known) return command;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "dialog" && argc == 2) {
        const HWND dialog = wait_for("#32770", "T A V I R - a quorlen & friends presentation");
        if (dialog == nullptr) return 1;
        for (int id : {1012, 1010, 1011, 1005}) print_list(dialog, id);
        return 0;
    }
    if (what == "window" && argc == 3) {
        const HWND window = wait_for(nullptr, argv[2]);
        if (window == nullptr) return 1;
        RECT client;
        GetClientRect(window, &client);
        std::printf("client %ldx%ld\n", client.right, client.bottom);
        std::printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        std::printf("frame %s\n", (GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) != 0 ? "yes" : "no");
        return 0;
    }
    if (what == "box" && argc == 3) {
        const HWND box = wait_for("#32770", argv[2]);
        if (box == nullptr) return 1;
        char text[1024] = {};
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::printf("%s\n", text);
        std::printf("on top %s\n", (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? "yes" : "no");
        std::fflush(stdout);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return 0;
    }
    if (what == "desktop" && argc == 3) {
        // Wine keeps its desktop up while a program is on it, and this one
        // is from here on: asking for the desktop's window starts it if need be.
        GetDesktopWindow();
        std::FILE* ready = std::fopen(argv[2], "w");
        if (ready == nullptr) return 1;
        std::fclose(ready);
        Sleep(INFINITE);
    }
    if (what == "file" && argc == 3) {
        print_version_texts(argv[2]);
        std::printf("icons %u\n", ExtractIconExA(argv[2], -1, nullptr, nullptr, 0));
        return 0;
    }
    if (what == "command" && argc == 4 && app_command(argv[3]) != 0) {
        const HWND window = wait_for(nullptr, argv[2]);
        if (window == nullptr) return 1;
        // The command in the high word, from no device in particular.
        PostMessageA(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window), MAKELPARAM(0, app_command(argv[3])));
        return 0;
    }
    std::fprintf(stderr, "usage: probe dialog | window TITLE | box CAPTION | file PROGRAM | desktop FILE | "
                         "command TITLE play_pause|play|pause|stop|next|previous\n");
    return 2;
}
