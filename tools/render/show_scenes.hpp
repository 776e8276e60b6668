// The show's scenes by tick, for reports that break the show down.
#pragma once

#include <cstdint>

namespace tavir::render {

struct Scene {
    const char* name;
    int32_t first_tick;
    int32_t last_tick;
};

inline constexpr Scene show_scenes[] = {
    {"stars and logo", 0, 2111},      {"names", 2112, 4239},          {"balls and title", 4240, 6358},
    {"sphere to cube", 6359, 8475},   {"rotozoomer", 8476, 10679},    {"tunnel", 10680, 12712},
    {"warped tunnel", 12713, 14700},  {"wipes", 14701, 15061},        {"lenses", 15062, 16393},
    {"break", 16394, 16953},          {"credits", 16954, 25099},
};

}  // namespace tavir::render
