// A fuzz input read as lines, for the targets that take command lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavir::fuzz {

// Split at every '\n'; there is always at least one line, maybe empty.
inline std::vector<std::string> input_lines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    return lines;
}

}  // namespace tavir::fuzz
