/*
 * Runs the setup dialog as a loop between the page's form and SetupLogic. The page sends each user
 * action as a short text, run() passes it to the logic, and the whole form is drawn again from the
 * logic's model. The form holds no state that C++ reads back, so the model alone decides what is
 * shown. OK or Cancel ends the loop with the logic's answer.
 */
#include "form_setup_dialog.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "loop/setup_logic.hpp"

namespace tavir {
namespace {

EM_JS(int, page_setup_open, (), {
    const page = Module['page'];
    if (!page) return 0;
    page.setupOpen();
    return 1;
});

EM_JS(void, page_setup_clear, (const char* list), { Module['page'].setupClear(UTF8ToString(list)); });

EM_JS(void, page_setup_add, (const char* list, const char* text), {
    Module['page'].setupAdd(UTF8ToString(list), UTF8ToString(text));
});

EM_JS(void, page_setup_select, (const char* list, int index), {
    Module['page'].setupSelect(UTF8ToString(list), index);
});

EM_JS(void, page_setup_mode_text, (const char* text), { Module['page'].setupModeText(UTF8ToString(text)); });

EM_JS(void, page_setup_close, (), { Module['page'].setupClose(); });

// The next thing the user did, as "ok", "cancel", "output:I", "device:I", "mixer:I" or
// "mode:TEXT"; the caller frees it.
EM_ASYNC_JS(char*, page_setup_next, (), {
    const event = await Module['page'].setupNext();
    const size = lengthBytesUTF8(event) + 1;
    const text = _malloc(size);
    stringToUTF8(event, text, size);
    return text;
});

// The selection is set last, since its index refers to the entries just added.
void draw_list(const char* name, const ChoiceList& list) {
    page_setup_clear(name);
    for (const std::string& entry : list.entries) page_setup_add(name, entry.c_str());
    page_setup_select(name, list.selection);
}

void draw(const SetupModel& model) {
    draw_list("output", model.output_list);
    draw_list("device", model.device_list);
    draw_list("mixer", model.mixer_list);
    draw_list("mode", model.mode_list);
    page_setup_mode_text(model.mode_text.c_str());
}

// Suspends until the page has an event. The text was allocated with _malloc on the JavaScript
// side, so it is released with free, even if copying it throws.
std::string next_event() {
    const std::unique_ptr<char, decltype(&std::free)> event(page_setup_next(), &std::free);
    return event.get();
}

// "device:2" has its colon at 6, so the digits from 7 on give 2. Text that is no number gives 0.
int index_after(const std::string& event, size_t colon) { return std::atoi(event.c_str() + colon + 1); }

class FormSetupDialog final : public SetupDialog {
public:
    explicit FormSetupDialog(MessageBox& message_box) : message_box_(message_box) {}

    SetupAnswer run(const SetupOffer& offer) override {
        // Without a page the answer is a default SetupAnswer, and no logic is created.
        if (page_setup_open() == 0) return {};
        SetupLogic logic(offer, message_box_);
        logic.open();
        draw(logic.model());
        for (;;) {
            const std::string event = next_event();
            const size_t colon = event.find(':');
            // "ok" and "cancel" have no colon; find() then gives npos and substr() takes the whole
            // text.
            const std::string what = event.substr(0, colon);
            if (what == "ok") {
                // The answer is taken while the form is still up; the form closes only afterwards.
                const SetupAnswer answer = logic.accept();
                page_setup_close();
                return answer;
            }
            if (what == "cancel") {
                const SetupAnswer answer = logic.cancel();
                page_setup_close();
                return answer;
            }
            if (colon == std::string::npos) continue;
            if (what == "output") {
                logic.select_output(index_after(event, colon));
                // An output choice takes this second call after the selection; the device and
                // mixer lists need the selection alone.
                logic.output_list_command();
            } else if (what == "device") {
                logic.select_device(index_after(event, colon));
            } else if (what == "mixer") {
                logic.select_mixer(index_after(event, colon));
            } else if (what == "mode") {
                // Everything after the first colon is kept, so typed text may itself contain
                // colons.
                logic.edit_mode_text(event.substr(colon + 1));
            }
            draw(logic.model());
        }
    }

private:
    // Held by reference, so the box must outlive the dialog.
    MessageBox& message_box_;
};

}  // namespace

std::unique_ptr<SetupDialog> make_form_setup_dialog(MessageBox& message_box) {
    return std::make_unique<FormSetupDialog>(message_box);
}

}  // namespace tavir
