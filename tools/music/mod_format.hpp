// ProTracker "M.K." modules: four channels, 31 samples, 64-row patterns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavir::music {

inline constexpr int rows_per_pattern = 64;
inline constexpr int channel_count = 4;
inline constexpr int sample_slots = 31;
inline constexpr int max_orders = 128;
inline constexpr int note_count = 36;  // C-1 .. B-3, the periods every ProTracker plays

// One channel of one row. sample 0 and period 0 mean "none"; effect is the
// command nibble 0x0..0xF and param its argument byte.
struct Cell {
    uint8_t sample = 0;
    uint16_t period = 0;
    uint8_t effect = 0;
    uint8_t param = 0;

    bool has_effect() const { return effect != 0 || param != 0; }
    bool operator==(const Cell&) const = default;
};

struct Pattern {
    std::array<Cell, rows_per_pattern * channel_count> cells{};

    Cell& at(int row, int channel) { return cells[static_cast<size_t>(row * channel_count + channel)]; }
    const Cell& at(int row, int channel) const { return cells[static_cast<size_t>(row * channel_count + channel)]; }
    bool operator==(const Pattern&) const = default;
};

// Signed 8-bit sample. Lengths and loop bounds are in bytes and even, as the
// format stores words; loop_length 0 means the sample plays once.
struct Sample {
    std::string name;
    uint8_t finetune = 0;  // low nibble, two's complement -8..7
    uint8_t volume = 64;   // 0..64
    std::vector<int8_t> data;
    uint32_t loop_start = 0;
    uint32_t loop_length = 0;

    bool operator==(const Sample&) const = default;
};

struct Module {
    std::string title;
    std::array<Sample, sample_slots> samples;
    std::vector<uint8_t> order;       // pattern index per song position
    std::vector<Pattern> patterns;    // exactly max(order) + 1 of them

    bool operator==(const Module&) const = default;
};

// Period of a note for finetune 0: note 0 is C-1, 12 is C-2, 35 is B-3.
uint16_t note_period(int note);

// The file image of a module. Throws std::invalid_argument naming the fault
// when the module cannot be stored (odd or oversized sample, bad order list).
std::vector<uint8_t> write_mod(const Module& module);

// Reads an "M.K." file image; on failure returns nothing and says why in error.
std::optional<Module> parse_mod(std::span<const uint8_t> bytes, std::string& error);

}  // namespace tavir::music
