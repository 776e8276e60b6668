/*
 * Writes a file under a hidden temporary name and renames it onto its target once every byte has
 * been flushed. open resolves links, checks the target, then creates the temporary and registers
 * it with the stop-signal code; the caller writes through the stream, and commit closes and
 * renames. Until commit succeeds the destructor owns the clean-up, so the error paths after
 * registration can simply return. The registered pointer is temporary_'s own buffer, so that
 * string must not change between registration and release.
 */
#include "output_file.hpp"

#include "stop_signals.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tavir::files {
namespace {

namespace fs = std::filesystem;

std::string cannot_write(const std::string& path, const std::string& reason) {
    return "cannot write " + path + ": " + reason;
}

// The path a chain of links ends at, which need not exist yet: writing
// through a link replaces the file it names, or creates it, and keeps the link.
bool follow_links(const std::string& target, fs::path& resolved, std::string& error) {
    resolved = target;
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (lstat(resolved.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        if (hops == 40) {
            error = cannot_write(target, std::strerror(ELOOP));
            return false;
        }
        // Some links report size 0, hence the 255 fallback. The extra byte shows truncation:
        // readlink filling the whole buffer means the link is longer than lstat said.
        std::vector<char> text(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t n = readlink(resolved.c_str(), text.data(), text.size());
        if (n < 0 || static_cast<size_t>(n) >= text.size()) {
            error = cannot_write(target, n < 0 ? std::strerror(errno) : "its link changed while being read");
            return false;
        }
        const fs::path next(std::string(text.data(), static_cast<size_t>(n)));
        // A relative link counts from the link's own folder: /a/out.png pointing to ../b/x.png
        // becomes /a/../b/x.png.
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
}

// The umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
unsigned new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

// Unlinks before releasing, so a signal between the two still finds the name registered; a second
// unlink merely fails.
OutputFile::~OutputFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        release_temporary(temporary_.c_str());
    }
}

bool OutputFile::open(const std::string& target, std::string& error) {
    fs::path resolved;
    if (!follow_links(target, resolved, error)) return false;
    struct stat status {};
    if (stat(resolved.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            error = cannot_write(target, "is a directory");
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            error = cannot_write(target, "not a regular file, and only a regular file is replaced");
            return false;
        }
        mode_ = status.st_mode & 07777u;
    } else if (errno == ENOENT) {
        mode_ = new_file_mode();
    } else {
        error = cannot_write(target, std::strerror(errno));
        return false;
    }

    // The temporary shares the target's folder because rename cannot cross file systems. For
    // out/frame.png the pattern is out/.frame-XXXXXX.png, and mkostemps is told that the last 4
    // characters are a fixed suffix.
    const fs::path directory = resolved.has_parent_path() ? resolved.parent_path() : fs::path(".");
    const std::string extension = resolved.extension().string();
    // Hidden, and named after the target, so a stray one says where it came from.
    std::string leaf = ".";
    leaf += resolved.stem().string();
    leaf += "-XXXXXX";
    leaf += extension;
    const std::string pattern = (directory / leaf).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Made and recorded as one step, so a signal in between cannot leave it behind.
    const sigset_t mask = StopSignals::block();
    const int fd = mkostemps(name.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    // Kept now, since the calls below may change errno before it is reported.
    const int made_errno = errno;
    if (fd >= 0) temporary_ = name.data();
    const bool held = fd >= 0 && hold_temporary(temporary_.c_str());
    if (fd >= 0 && !held) {
        unlink(temporary_.c_str());
        temporary_.clear();
        close(fd);
    }
    StopSignals::restore(mask);
    if (fd < 0) {
        error = cannot_write(target, std::strerror(made_errno));
        return false;
    }
    if (!held) {
        error = cannot_write(target, "too many files open for writing at once");
        return false;
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        error = cannot_write(target, std::strerror(errno));
        close(fd);
        return false;
    }
    target_ = resolved.string();
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (stream_ == nullptr) {
        error = cannot_write(target_, "not open");
        return false;
    }
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int flush_error = errno;
    // mkostemps creates the file with mode 0600, so the mode chosen in open is applied here, while
    // the descriptor is still open.
    fchmod(fileno(stream_), mode_);
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        // An earlier failed write leaves ferror set even if this fflush succeeds; errno is then
        // still 0 and the message is the plain "write failed".
        const int cause = !flushed ? flush_error : close_error;
        error = cannot_write(target_, cause != 0 ? std::strerror(cause) : "write failed");
        return false;
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = cannot_write(target_, std::strerror(errno));
        return false;
    }
    // Released only after the rename. A signal in between unlinks a name that no longer exists,
    // and the new target stays.
    release_temporary(temporary_.c_str());
    temporary_.clear();
    return true;
}

// Size 0 commits an empty file. A short write returns without commit, and file's destructor
// removes the temporary.
bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error) {
    OutputFile file;
    if (!file.open(path, error)) return false;
    if (std::fwrite(data, 1, size, file.stream()) != size) {
        error = cannot_write(path, std::strerror(errno));
        return false;
    }
    return file.commit(error);
}

}  // namespace tavir::files
