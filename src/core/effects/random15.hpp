// The show's random source: the linear congruential generator the stars are drawn from.
#pragma once

#include <cstdint>

namespace tavir {

// 0..32767 a call; a new generator starts from state 1, so a start-up that
// makes its own draws the same numbers every time.
class Random15 {
public:
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = 1;
};

}  // namespace tavir
