// A file in a scratch folder standing in for stderr, for the lines a unit
// writes there, read back whole: GoogleTest cannot capture stderr under node.
#pragma once

#include <cstdio>
#include <string>

#include "support/scratch_dir.hpp"

namespace tavir::testing {

class MessageFile {
public:
    MessageFile() : file_(std::fopen(scratch_.file("messages.txt").c_str(), "w+")) {
        EXPECT_NE(file_, nullptr) << "the fixture itself";
    }
    ~MessageFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    MessageFile(const MessageFile&) = delete;
    MessageFile& operator=(const MessageFile&) = delete;

    std::FILE* get() const { return file_; }

    // Everything written so far.
    std::string text() const {
        std::string text;
        if (file_ == nullptr) return text;
        std::fflush(file_);
        std::rewind(file_);
        char chunk[256];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) text.append(chunk, n);
        return text;
    }

private:
    ScratchDir scratch_;
    std::FILE* file_;
};

}  // namespace tavir::testing
