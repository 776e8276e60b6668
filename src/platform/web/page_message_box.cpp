#include "page_message_box.hpp"

#include <emscripten.h>

#include <cstdio>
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

void PageMessageBox::show(std::string_view text, std::string_view caption, unsigned) {
    const std::string text_z(text);
    const std::string caption_z(caption);
    std::fprintf(stderr, "%s: %s\n", caption_z.c_str(), text_z.c_str());
    page_message_show(text_z.c_str(), caption_z.c_str());
}

}  // namespace tavir
