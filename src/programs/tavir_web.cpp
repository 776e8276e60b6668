// The show in a web page: the browser's ports under the loop's program, once a showing.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/web/canvas_window.hpp"
#include "loop/echoed_message_box.hpp"
#include "platform/web/form_setup_dialog.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "platform/web/page_message_box.hpp"
#include "platform/web/page_options.hpp"
#include "platform/web/performance_counter.hpp"
#include "loop/program.hpp"
#include "platform/web/web_audio_device.hpp"

static bool last_run_ended_by_key = false;

// The process's exit code for this showing (page_options.hpp says what the page passes).
extern "C" EMSCRIPTEN_KEEPALIVE int tavir_run(const char* options_text, const char* fragment) {
    tavir::PageMessageBox page_box;
    tavir::EchoedMessageBox box(page_box);
    const auto tell = [&box](const std::string& text, bool) { box.show(text, "TAVIR", tavir::BoxKind::information); };
    const tavir::PageOptions page = tavir::read_page_options(options_text, fragment);
    if (!page.fragment_error.empty()) {
        tell(page.fragment_error, true);
        return 2;
    }
    if (const auto code = tavir::answer_command_line(page.line, {tell, "beside the page"})) return *code;
    tavir::OpenmptDecoder decoder;
    const std::unique_ptr<tavir::SetupDialog> dialog = tavir::make_form_setup_dialog(box);
    tavir::Platform platform{tavir::page_canvas_window(), tavir::page_audio_device(), decoder, tavir::page_counter(),
                             box, box, *dialog, tavir::KeyPlace::page};
    const auto end = tavir::run_show(platform, tavir::plan_show(page.line.options, {"", {}, "beside the page"}));
    last_run_ended_by_key = end.by_key;
    return end.exit_code;
}

// Whether the last showing was ended by a key (or a tap), rather than played to its end.
extern "C" EMSCRIPTEN_KEEPALIVE int tavir_ended_by_key() { return last_run_ended_by_key ? 1 : 0; }
