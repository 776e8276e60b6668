// Message boxes through SDL.
#pragma once

#include "message_box.hpp"
#include "sdl_video.hpp"

namespace tavir {

class SdlMessageBox final : public MessageBox {
public:
    // Boxes stay above window's window while it has one.
    explicit SdlMessageBox(const ShowWindow* window = nullptr) : window_(window) {}

    void show(std::string_view text, std::string_view caption, unsigned flags) override;

private:
    const ShowWindow* window_;
};

}  // namespace tavir
