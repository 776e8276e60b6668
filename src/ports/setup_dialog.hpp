// The setup dialog shown before the show: output, device, mixer, window mode.
#pragma once

#include <cstdint>

namespace tavir {

class SetupDialog {
public:
    virtual ~SetupDialog() = default;
    // 1 after OK, 0 after Cancel, -1 when the dialog cannot be shown. On OK
    // it writes 44100 to sample_rate and the chosen mode to window_mode.
    virtual int run(int32_t* sample_rate, uint8_t* window_mode) = 0;
};

}  // namespace tavir
