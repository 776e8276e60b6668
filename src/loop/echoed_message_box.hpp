// Message boxes whose text also goes to stderr, where a scripted run can read it.
#pragma once

#include <cstdio>

#include "ports/message_box.hpp"

namespace tavir {

// Writes "caption: text" and a line feed to echo (stderr), then shows the box.
class EchoedMessageBox final : public MessageBox {
public:
    explicit EchoedMessageBox(MessageBox& shown, std::FILE* echo = stderr) : shown_(shown), echo_(echo) {}

    void show(std::string_view text, std::string_view caption, BoxKind kind) override {
        std::fprintf(echo_, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()),
                     text.data());
        std::fflush(echo_);
        shown_.show(text, caption, kind);
    }

private:
    MessageBox& shown_;
    std::FILE* echo_;
};

}  // namespace tavir
