// What a fuzz target asserts: a broken promise is a crash libFuzzer keeps the
// input for, and a failed replay.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tavir::fuzz {

inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", promise);
    std::abort();
}

}  // namespace tavir::fuzz
