// A tiny ProTracker "M.K." module made in code, for tests that need a file the
// player accepts: one looped square-wave sample, one pattern, a note a row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tavir::testing {

inline std::vector<uint8_t> make_test_module() {
    constexpr int header_bytes = 1084;
    constexpr int pattern_bytes = 64 * 4 * 4;
    constexpr int sample_words = 16;
    std::vector<uint8_t> mod(header_bytes + pattern_bytes + sample_words * 2, 0);

    const std::string title = "tavir test";
    std::copy(title.begin(), title.end(), mod.begin());

    // Sample 1: name, length in words (big-endian), finetune, volume, loop over all of it.
    uint8_t* sample = &mod[20];
    const std::string name = "square";
    std::copy(name.begin(), name.end(), sample);
    sample[22] = 0;
    sample[23] = sample_words;
    sample[24] = 0;
    sample[25] = 48;
    sample[26] = 0;
    sample[27] = 0;
    sample[28] = 0;
    sample[29] = sample_words;
    // Samples 2..31 are empty; their loop length is one word, as trackers write it.
    for (int i = 1; i < 31; ++i) mod[20 + i * 30 + 29] = 1;

    mod[950] = 1;    // song length: one order
    mod[951] = 127;  // restart byte
    mod[952] = 0;    // order 0 plays pattern 0
    mod[1080] = 'M';
    mod[1081] = '.';
    mod[1082] = 'K';
    mod[1083] = '.';

    // Channel 0 plays sample 1 on every fourth row, rising through four periods.
    const int periods[] = {428, 381, 339, 320};
    for (int row = 0; row < 64; row += 4) {
        const int period = periods[(row / 4) % 4];
        uint8_t* note = &mod[header_bytes + row * 16];
        note[0] = static_cast<uint8_t>(period >> 8);
        note[1] = static_cast<uint8_t>(period & 0xFF);
        note[2] = 0x10;  // sample 1, no effect
        note[3] = 0;
    }

    uint8_t* data = &mod[header_bytes + pattern_bytes];
    for (int i = 0; i < sample_words * 2; ++i) data[i] = i < sample_words ? 0x50 : 0xB0;
    return mod;
}

inline bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Bytes no player should take for a module: a fixed linear congruential series.
inline std::vector<uint8_t> make_noise(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

}  // namespace tavir::testing
