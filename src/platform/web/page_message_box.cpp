/*
 * Shows a message on the page and suspends the caller until it is dismissed; the box's kind is not
 * used.
 */
#include "page_message_box.hpp"

#include <emscripten.h>

#include <string>

namespace tavir {
namespace {

EM_ASYNC_JS(int, page_message_show, (const char* text, const char* caption), {
    const page = Module['page'];
    if (!page) return 0;
    await page.messageShow(UTF8ToString(text), UTF8ToString(caption));
    return 1;
});

}  // namespace

void PageMessageBox::show(std::string_view text, std::string_view caption, BoxKind) {
    // The copies add the terminating zero a string_view may lack, and live until the call returns.
    page_message_show(std::string(text).c_str(), std::string(caption).c_str());
}

}  // namespace tavir
