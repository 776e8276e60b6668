// Message boxes through MessageBoxA. No <windows.h> here: it renames MessageBox.
#pragma once

#include "ports/message_box.hpp"

namespace tavir {

// The owner is a window handle (HWND) or null: a null owner gives the box no
// owner window, as the start-up failures have.
class Win32MessageBox final : public MessageBox {
public:
    explicit Win32MessageBox(void* owner = nullptr) : owner_(owner) {}
    void show(std::string_view text, std::string_view caption, BoxKind kind) override;

private:
    void* owner_;
};

}  // namespace tavir
