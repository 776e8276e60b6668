// Recorded hashes hold pictures and tables to the bit, on every compiler and
// machine that runs the suite. Each table is a text file in tests/data, built
// into the test program that reads it (tavir_test's RECORDED), so the Linux,
// wine and node builds all read the same file, and so does the page's test.
//
// In a table, '#' lines are its header and every other line is a row: a fixed
// number of words, then a note, the rest of the line. When a picture changes
// on purpose, and only once the new stills have been looked at,
// scripts/regenerate-hashes.sh rewrites each file whole from what the tests
// compute now: with TAVIR_PRINT_HASHES=1 set, a test prints its table, header
// and all, instead of comparing against it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/raster/frame.hpp"

namespace tavir::testing {

constexpr uint64_t fnv1a_offset = 0xcbf29ce484222325ull;
constexpr uint64_t fnv1a_prime = 0x100000001b3ull;

// FNV-1a 64 over `size` bytes; a running hash goes on from `hash`.
inline uint64_t fnv1a_64(const void* data, size_t size, uint64_t hash = fnv1a_offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= fnv1a_prime;
    }
    return hash;
}

// Over the frame's bytes as the render tool dumps them, B, G, R, X per pixel
// and rows top down: its memory, on every machine the show is built for.
static_assert(std::endian::native == std::endian::little);
inline uint64_t fnv1a_64(const Frame& frame, uint64_t hash = fnv1a_offset) {
    return fnv1a_64(frame.pixels.data(), sizeof frame.pixels, hash);
}

// A table's file as built into the program: its name, the path it was read
// from, and its text.
struct RecordedTable {
    const char* name;
    const char* path;
    std::string_view text;
};

struct RecordedRow {
    std::vector<std::string> words;
    std::string note;
};

inline bool printing_hashes() {
    const char* value = std::getenv("TAVIR_PRINT_HASHES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// The rows of the table, each split into `columns` words and its note. A row
// with fewer words is left short, for the test to fail on.
inline std::vector<RecordedRow> read_rows(const RecordedTable& table, size_t columns) {
    std::vector<RecordedRow> rows;
    std::string_view text = table.text;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        RecordedRow row;
        while (row.words.size() < columns) {
            const size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            const size_t space = line.find(' ');
            row.words.emplace_back(line.substr(0, space));
            line.remove_prefix(space == std::string_view::npos ? line.size() : space);
        }
        const size_t note = line.find_first_not_of(' ');
        if (note != std::string_view::npos) row.note = line.substr(note);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A hash as the tables write it: sixteen lower-case hex digits.
inline std::string hash_word(uint64_t hash) {
    char word[17];
    std::snprintf(word, sizeof word, "%016llx", static_cast<unsigned long long>(hash));
    return word;
}

// Prints the file's new text, its header kept and the rows' words in aligned
// columns, between "@@ recorded hashes <path>" and "@@ end", for
// scripts/regenerate-hashes.sh to write in its place.
inline void print_table(const RecordedTable& table, const std::vector<RecordedRow>& rows) {
    std::printf("@@ recorded hashes %s\n", table.path);
    std::string_view text = table.text;
    while (!text.empty() && text.front() == '#') {
        const size_t end = text.find('\n');
        std::printf("%.*s\n", static_cast<int>(text.substr(0, end).size()), text.data());
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    std::vector<size_t> widths;
    for (const RecordedRow& row : rows) {
        if (widths.size() < row.words.size()) widths.resize(row.words.size());
        for (size_t i = 0; i < row.words.size(); ++i) widths[i] = std::max(widths[i], row.words[i].size());
    }
    for (const RecordedRow& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.words.size(); ++i) {
            line += row.words[i];
            if (i + 1 < row.words.size() || !row.note.empty()) line.append(widths[i] + 2 - row.words[i].size(), ' ');
        }
        line += row.note;
        std::printf("%s\n", line.c_str());
    }
    std::printf("@@ end\n");
    std::fflush(stdout);
}

}  // namespace tavir::testing
