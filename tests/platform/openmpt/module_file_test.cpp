// The module file is checked before it is read: a directory, a device or a
// file far larger than any module is refused at once with the true reason.
#include <gtest/gtest.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#define TAVIR_HAS_DEVICES_AND_FIFOS 1
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/openmpt/module_file.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "support/scratch_dir.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

class ModuleFile : public ::testing::Test {
protected:
    testing::ScratchDir scratch_;
    const fs::path& dir_ = scratch_.path();
};

// A file of size bytes that takes no disk space: its length is all the reader may look at.
std::string sparse(const fs::path& path, uintmax_t size) {
    std::ofstream(path).close();
    fs::resize_file(path, size);
    EXPECT_EQ(fs::file_size(path), size) << "the fixture itself";
    return path.string();
}

TEST_F(ModuleFile, RefusesWhatCannotBeAModuleWithTheTrueReason) {
    const struct {
        const char* label;
        std::function<std::string(const fs::path&)> make;  // given the path to use
        const char* reason;
    } cases[] = {
        {"missing", [](const fs::path& p) { return p.string(); }, "missing"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); return p.string(); }, "is a directory"},
#ifdef TAVIR_HAS_DEVICES_AND_FIFOS
        {"endless_device", [](const fs::path&) { return std::string("/dev/zero"); }, "not a regular file"},
        {"fifo", [](const fs::path& p) { mkfifo(p.c_str(), 0600); return p.string(); }, "not a regular file"},
#endif
        {"one_byte_over_the_cap", [](const fs::path& p) { return sparse(p, module_size_cap + 1); },
         "too large: 67108865 bytes, more than 64 MB"},
#ifndef __EMSCRIPTEN__
        // Node's file system under wasm32 cannot make a file past 2 GB.
        {"three_gigabytes", [](const fs::path& p) { return sparse(p, uintmax_t{3} << 30); }, "too large"},
#endif
        {"empty", [](const fs::path& p) { return sparse(p, 0); }, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_ / "ibo.mod");
        const std::string path = c.make(dir_ / "ibo.mod");
        std::vector<char> bytes{'x'};
        std::string reason;
        EXPECT_FALSE(read_module_file(path, bytes, reason));
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(ModuleFile, ReadsAFileUpToTheCapWhole) {
    const std::string small = (dir_ / "small.mod").string();
    std::ofstream(small, std::ios::binary) << "M.K.";
    std::vector<char> bytes;
    std::string reason;
    ASSERT_TRUE(read_module_file(small, bytes, reason)) << reason;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "M.K.");

    ASSERT_TRUE(read_module_file(sparse(dir_ / "cap.mod", module_size_cap), bytes, reason)) << reason;
    EXPECT_EQ(bytes.size(), module_size_cap);
}

// The live show's loader gives the box the true reason; "missing" for a
// file that is there would send the user looking in the wrong place.
TEST_F(ModuleFile, TheShowsLoaderNamesTheReason) {
    const std::string path = sparse(dir_ / "ibo.mod", uintmax_t{1} << 30);
    std::string failure;
    EXPECT_EQ(OpenmptDecoder().load(path, Interpolation::decoder_default, failure), nullptr);
    EXPECT_EQ(failure, "too large: 1073741824 bytes, more than 64 MB");
}

}  // namespace
}  // namespace tavir
