// The show's start-up, made once for every benchmark that needs its tables or pictures.
#pragma once

#include <memory>

#include "core/show/show_state.hpp"

namespace tavir {

inline const ShowState& show_state_once() {
    static const auto state = std::make_unique<ShowState>();
    return *state;
}

}  // namespace tavir
