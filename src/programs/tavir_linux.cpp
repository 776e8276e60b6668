// The show's entry point: builds the real platform and runs the show over it.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "monotonic_counter.hpp"
#include "openmpt_sound.hpp"
#include "sdl_display.hpp"
#include "sdl_message_box.hpp"
#include "gtk_setup_dialog.hpp"
#include "run_show.hpp"

namespace {

bool environment_says(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// For scripted runs (TAVIR_SKIP_SETUP=1): no dialog, the show starts as if
// none could be shown, full screen, or windowed with TAVIR_WINDOWED=1.
class PresetSetupDialog final : public tavir::SetupDialog {
public:
    explicit PresetSetupDialog(bool windowed) : windowed_(windowed) {}

    int run(int32_t*, uint8_t* window_mode) override {
        if (!windowed_) return -1;
        *window_mode = 1;
        return 1;
    }

private:
    bool windowed_;
};

}  // namespace

int main() {
    tavir::ShowWindow show_window;
    tavir::SdlMessageBox message_box(&show_window);
    tavir::OpenmptSound sound;
    tavir::SdlDisplay display(&show_window);
    tavir::MonotonicCounter counter;
    std::unique_ptr<tavir::SetupDialog> dialog;
    if (environment_says("TAVIR_SKIP_SETUP")) {
        dialog = std::make_unique<PresetSetupDialog>(environment_says("TAVIR_WINDOWED"));
    } else {
        dialog = std::make_unique<tavir::GtkSetupDialog>(sound, message_box);
    }
    tavir::Platform platform{display, sound, counter, message_box, *dialog};
    return tavir::run_show(platform);
}
