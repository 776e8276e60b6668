// Where the show looks for its module on Linux.
#include "module_search.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.hpp"

namespace tavir {
namespace {

TEST(ModuleSearch, WorkingDirectoryThenBesideTheProgramThenTheDataDirectory) {
    const std::vector<std::string> candidates = module_candidates("ibo.mod", "/opt/tavir/games");
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], "ibo.mod");
    EXPECT_EQ(candidates[1], "/opt/tavir/games/ibo.mod");
    // Where the package puts it, seen from where it puts the program.
    EXPECT_EQ(candidates[2], "/opt/tavir/share/games/tavir/ibo.mod");
    EXPECT_EQ(candidates[3], installed_data_directory() + "/ibo.mod");
}

TEST(ModuleSearch, TakesTheFirstReadableAndFallsBackToTheName) {
    const std::string program_dir = "/opt/tavir/games";
    const auto only = [](std::string present) {
        return [present](const std::string& path) { return path == present ? FileState::readable : FileState::absent; };
    };
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("ibo.mod")), "ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/opt/tavir/games/ibo.mod")), "/opt/tavir/games/ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/opt/tavir/share/games/tavir/ibo.mod")),
              "/opt/tavir/share/games/tavir/ibo.mod");
    // Nowhere: the name as it is, so the failure reads as it always has.
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/elsewhere/ibo.mod")), "ibo.mod");
    // Without a known program folder only the working directory and the data directory are left.
    EXPECT_EQ(module_candidates("ibo.mod", "").size(), 2u);
}

// A module there that can't be read (mode 000, a folder) is the one loaded
// when no readable one comes anywhere, so the load says what is wrong with
// it, rather than that it is in none of the places searched.
TEST(ModuleSearch, WithNoneReadableTakesTheFirstThereSoItsLoadSaysWhy) {
    const std::string program_dir = "/opt/tavir/games";
    const std::string beside = "/opt/tavir/games/ibo.mod";
    const std::string data = "/opt/tavir/share/games/tavir/ibo.mod";
    struct SearchCase {
        std::map<std::string, FileState> there;
        std::string found;
    };
    const SearchCase cases[] = {
        {{{beside, FileState::unreadable}}, beside},
        {{{beside, FileState::unreadable}, {data, FileState::readable}}, data},
        {{{"ibo.mod", FileState::unreadable}, {beside, FileState::unreadable}}, "ibo.mod"},
        {{{data, FileState::unreadable}}, data},
    };
    for (const SearchCase& c : cases) {
        const auto state = [&c](const std::string& path) {
            const auto found = c.there.find(path);
            return found == c.there.end() ? FileState::absent : found->second;
        };
        EXPECT_EQ(find_module("ibo.mod", program_dir, state), c.found);
    }
}

TEST(ModuleSearch, TellsAnUnreadableFileFromNoneAndFromAReadableOne) {
    const testing::ScratchDir scratch;
    const std::string locked = (scratch.path() / "locked.mod").string();
    std::ofstream(locked) << "mod";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(file_state((scratch.path() / "none.mod").string()), FileState::absent);
    EXPECT_EQ(file_state((scratch.path() / "none" / "ibo.mod").string()), FileState::absent);
    EXPECT_EQ(file_state(scratch.path().string()), FileState::unreadable);
    // Root reads a file of mode 000 all the same.
    EXPECT_EQ(file_state(locked), geteuid() == 0 ? FileState::readable : FileState::unreadable);
}

TEST(ModuleSearch, ThePlacesForTheBoxAreEverySearchedInOrder) {
    EXPECT_EQ(module_places("ibo.mod", "/opt/tavir/games"),
              (std::vector<std::string>{"ibo.mod (the working directory)", "/opt/tavir/games/ibo.mod",
                                        "/opt/tavir/share/games/tavir/ibo.mod", installed_data_directory() + "/ibo.mod"}));
}

}  // namespace
}  // namespace tavir
