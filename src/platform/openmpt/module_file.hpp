// A module file read whole, after checking it can be one: the show and the
// render tool both hand libopenmpt the bytes of a file the user names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavir {

// Far above any real module (ours is 270 KB), far below the size whose reading
// would keep the show black for seconds before it could say the file is wrong.
constexpr std::size_t module_size_cap = std::size_t{64} << 20;

// Reads the file at path into bytes. Refuses, before reading a byte, a path
// that is missing, a directory, not a regular file (a device, a pipe) or larger
// than module_size_cap; refuses an empty file. On failure returns false and
// sets reason to a few words that are true of the file ("missing", "is a
// directory", "too large: 3000000000 bytes, more than 64 MB", or the system's reason).
bool read_module_file(const std::string& path, std::vector<char>& bytes, std::string& reason);

}  // namespace tavir
