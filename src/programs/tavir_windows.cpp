// The show's entry point on Windows: builds the Win32 platform and runs the
// show over it. WinMain's arguments are not used.
#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <cstdlib>
#include <cstring>
#include <memory>

#include "picture_placement.hpp"
#include "qpc_counter.hpp"
#include "preset_setup_dialog.hpp"
#include "run_show.hpp"
#include "win32_display.hpp"
#include "win32_message_box.hpp"
#include "win32_setup_dialog.hpp"
#include "win32_sound.hpp"

namespace {

bool environment_says(const char* name, const char* what = "1") {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, what) == 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    tavir::Win32MessageBox message_box;
    tavir::Win32Sound sound;
    // TAVIR_ASPECT=4:3 gives the picture the shape it had on a 4:3 monitor.
    tavir::Win32Display display(environment_says("TAVIR_ASPECT", "4:3") ? tavir::PictureShape::four_by_three
                                                                        : tavir::PictureShape::square);
    tavir::QpcCounter counter;
    std::unique_ptr<tavir::SetupDialog> dialog;
    if (environment_says("TAVIR_SKIP_SETUP")) {
        dialog = std::make_unique<tavir::PresetSetupDialog>(environment_says("TAVIR_WINDOWED"));
    } else {
        dialog = std::make_unique<tavir::Win32SetupDialog>(sound);
    }
    tavir::Platform platform{display, sound, counter, message_box, *dialog};
    return tavir::run_show(platform);
}
