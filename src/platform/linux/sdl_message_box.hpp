// Message boxes through SDL, with the same text on stderr.
#pragma once

#include "platform/message_box.hpp"

namespace tavir {

class SdlMessageBox final : public MessageBox {
public:
    void show(std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace tavir
