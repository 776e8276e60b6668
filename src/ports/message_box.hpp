// Modal message boxes for start-up failures and warnings.
#pragma once

#include <string_view>

namespace tavir {

// System-modal, stop icon, OK button.
constexpr unsigned box_error_flags = 0x1010;

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Returns when the user has dismissed the box.
    virtual void show(std::string_view text, std::string_view caption, unsigned flags) = 0;
};

}  // namespace tavir
