// Message boxes as a message on the page, with the box's caption, text and OK button.
#pragma once

#include "ports/message_box.hpp"

namespace tavir {

class PageMessageBox final : public MessageBox {
public:
    // Returns when OK on the page has been pressed; at once without a page.
    void show(std::string_view text, std::string_view caption, BoxKind kind) override;
};

}  // namespace tavir
