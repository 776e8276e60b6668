// Files the tools write land whole or not at all: each is written under a
// temporary name beside its target and renamed onto it only once complete, so
// a failure (a full disk, a signal, a failed encoder) leaves the target as it
// was and nothing else behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace tavir::files {

class OutputFile {
public:
    OutputFile() = default;
    // Removes the temporary unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary in target's directory, ending in target's
    // extension (an encoder may choose its format by it), and holds it for
    // StopSignals to remove. A link is followed to the file it names, which is
    // replaced or created; the link stays. A target that exists must be a
    // regular file: a directory, a device or a pipe is refused, never
    // replaced. False and one line in error on failure.
    bool open(const std::string& target, std::string& error);

    // The temporary, for writing through stdio or for another program to write.
    std::FILE* stream() const { return stream_; }
    const std::string& temporary_path() const { return temporary_; }

    // Flushes and closes the temporary and renames it onto the target, with
    // the target's permissions if it existed, else those of a new file. A write
    // error met on the stream is reported here, with the system's reason.
    bool commit(std::string& error);

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    unsigned mode_ = 0;
};

// size bytes at data, written to path through an OutputFile.
bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error);

}  // namespace tavir::files
