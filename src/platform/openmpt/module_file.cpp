/*
 * Checks a path's type and size before opening it, then reads the file in one go and compares the
 * count with the size seen. Each failure sets a reason and leaves the bytes empty.
 */
#include "module_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tavir {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A file can vanish between the checks and the open, so that case gets the same word here as in
// the first check.
std::string system_reason(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory ? "missing" : error.message();
}

}  // namespace

bool read_module_file(const std::string& path, std::vector<char>& bytes, std::string& reason) {
    namespace fs = std::filesystem;
    bytes.clear();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before error, which may be set for a missing path too.
    if (status.type() == fs::file_type::not_found) {
        reason = "missing";
        return false;
    }
    if (error) {
        reason = system_reason(error);
        return false;
    }
    if (fs::is_directory(status)) {
        reason = "is a directory";
        return false;
    }
    // Opening a pipe for reading could block until a writer appears.
    if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        reason = system_reason(error);
        return false;
    }
    // Also keeps the cast and the added byte below from overflowing.
    if (size > module_size_cap) {
        reason = "too large: " + std::to_string(size) + " bytes, more than " +
                 std::to_string(module_size_cap >> 20) + " MB";
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reason = system_reason(std::error_code(errno, std::generic_category()));
        return false;
    }
    // One byte past the size seen, so a file that grew since is caught
    // without reading more than the cap allows.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) {
        reason = std::strerror(errno);
        bytes.clear();
        return false;
    }
    // With size 1000 the buffer holds 1001 bytes, so got is 1001 only if the file grew; one that
    // shrank to 900 passes and is trimmed.
    if (got > size) {
        reason = "changed while it was read";
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    if (bytes.empty()) {
        reason = "empty";
        return false;
    }
    return true;
}

}  // namespace tavir
