// What a place the module is looked for holds, on a Linux file system.
#include "loop/module_search.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.hpp"

namespace tavir {
namespace {

TEST(ModuleSearch, TellsAnUnreadableFileFromNoneAndFromAReadableOne) {
    const testing::ScratchDir scratch;
    const std::string readable = scratch.file("ibo.mod");
    std::ofstream(readable) << "mod";
    const std::string locked = scratch.file("locked.mod");
    std::ofstream(locked) << "mod";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(file_state(readable), FileState::readable);
    EXPECT_EQ(file_state((scratch.path() / "none.mod").string()), FileState::absent);
    EXPECT_EQ(file_state((scratch.path() / "none" / "ibo.mod").string()), FileState::absent);
    EXPECT_EQ(file_state(scratch.path().string()), FileState::unreadable);
    // Root reads a file of mode 000 all the same.
    EXPECT_EQ(file_state(locked), geteuid() == 0 ? FileState::readable : FileState::unreadable);
}

}  // namespace
}  // namespace tavir
