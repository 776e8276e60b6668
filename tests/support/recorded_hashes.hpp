// Recorded hashes hold pictures and tables to the bit, on every compiler and
// machine that runs the suite. When a picture changes on purpose, and only once
// the new stills have been looked at, scripts/regenerate-hashes.sh rewrites each
// table from what the tests compute now: with TAVIR_PRINT_HASHES=1 set, a test
// prints its table in source form instead of comparing against it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raster/frame.hpp"

namespace tavir::testing {

constexpr uint64_t fnv1a_offset = 0xcbf29ce484222325ull;

// FNV-1a 64 over the frame's bytes as the render tool dumps them: B, G, R, X
// per pixel, rows top down. A running hash goes on from `hash`.
inline uint64_t fnv1a_64(const Frame& frame, uint64_t hash = fnv1a_offset) {
    for (uint32_t word : frame.pixels) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

inline bool printing_hashes() {
    const char* value = std::getenv("TAVIR_PRINT_HASHES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Prints the new body of the table between the markers
//     // recorded hashes: <name>
//     // end of recorded hashes
// in `file`, for scripts/regenerate-hashes.sh to put in their place.
inline void print_hash_table(const char* file, const char* name, const std::vector<std::string>& lines) {
    std::printf("@@ recorded hashes %s %s\n", file, name);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::printf("@@ end\n");
    std::fflush(stdout);
}

// snprintf into a std::string, for the table lines.
template <typename... Args>
std::string source_line(const char* format, Args... args) {
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

}  // namespace tavir::testing
