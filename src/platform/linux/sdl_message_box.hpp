// Message boxes through SDL.
#pragma once

#include "ports/message_box.hpp"
#include "sdl_video.hpp"

namespace tavir {

class SdlMessageBox final : public MessageBox {
public:
    // Boxes stay above window's window while it has one. A signal or a lost
    // display while one is up dismisses it and ends the program with exit_code,
    // the code that follows the box.
    explicit SdlMessageBox(const ShowWindow* window = nullptr, int exit_code = 1)
        : window_(window), exit_code_(exit_code) {}

    void show(std::string_view text, std::string_view caption, BoxKind kind) override;

private:
    const ShowWindow* window_;
    int exit_code_;
};

}  // namespace tavir
