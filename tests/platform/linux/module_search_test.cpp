// Where the show looks for its module on Linux.
#include "module_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const auto only = [](std::string present) { return [present](const std::string& path) { return path == present; }; };
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("ibo.mod")), "ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/opt/tavir/games/ibo.mod")), "/opt/tavir/games/ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/opt/tavir/share/games/tavir/ibo.mod")),
              "/opt/tavir/share/games/tavir/ibo.mod");
    // Nowhere: the name as it is, so the failure reads as it always has.
    EXPECT_EQ(find_module("ibo.mod", program_dir, only("/elsewhere/ibo.mod")), "ibo.mod");
    // Without a known program folder only the working directory and the data directory are left.
    EXPECT_EQ(module_candidates("ibo.mod", "").size(), 2u);
}

TEST(ModuleSearch, ANotFoundLineNamesEveryPlaceSearchedInOrder) {
    EXPECT_EQ(module_not_found_text("ibo.mod", "/opt/tavir/games"),
              "sound: ibo.mod is in none of the places searched: ibo.mod (the working directory), "
              "/opt/tavir/games/ibo.mod, /opt/tavir/share/games/tavir/ibo.mod, " +
                  installed_data_directory() + "/ibo.mod");
}

}  // namespace
}  // namespace tavir
