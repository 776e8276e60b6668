// Modal message boxes for start-up failures and warnings.
#pragma once

#include <string_view>

namespace tavir {

// What a box says, and so its icon: errors are also system-modal, so they
// come above every window, the show's included.
enum class BoxKind { error, warning, information };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Returns when the user has dismissed the box.
    virtual void show(std::string_view text, std::string_view caption, BoxKind kind) = 0;
};

}  // namespace tavir
