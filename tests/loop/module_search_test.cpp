// Where the show looks for its module: the working directory, beside the
// program, then the data directories, as every platform's program asks.
#include "loop/module_search.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tavir {
namespace {

// As an unpacked Linux package finds itself: the program in games/, its data in share/games/tavir.
const ModulePlaces installed{"/opt/tavir/games", {"/opt/tavir/games/../share/games/tavir", "/usr/share/games/tavir"}};

TEST(ModuleSearch, WorkingDirectoryThenBesideTheProgramThenTheDataDirectories) {
    const struct {
        ModulePlaces places;
        std::vector<std::string> candidates;
    } cases[] = {
        {installed,
         {"ibo.mod", "/opt/tavir/games/ibo.mod", "/opt/tavir/share/games/tavir/ibo.mod", "/usr/share/games/tavir/ibo.mod"}},
        // Windows: beside tavir.exe, however it was started.
        {{"C:/Games/TAVIR", {}}, {"ibo.mod", "C:/Games/TAVIR/ibo.mod"}},
        // A page, or a program that does not know its folder.
        {{"", {}}, {"ibo.mod"}},
        {{"", {"/usr/share/games/tavir"}}, {"ibo.mod", "/usr/share/games/tavir/ibo.mod"}},
        // None twice: a program in its data directory.
        {{"/usr/share/games/tavir", {"/usr/share/games/tavir/"}}, {"ibo.mod", "/usr/share/games/tavir/ibo.mod"}},
    };
    for (const auto& c : cases) EXPECT_EQ(module_candidates("ibo.mod", c.places), c.candidates) << c.places.program_dir;
}

TEST(ModuleSearch, TakesTheFirstReadableAndFallsBackToTheName) {
    const auto only = [](std::string present) {
        return [present](const std::string& path) { return path == present ? FileState::readable : FileState::absent; };
    };
    EXPECT_EQ(find_module("ibo.mod", installed, only("ibo.mod")), "ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", installed, only("/opt/tavir/games/ibo.mod")), "/opt/tavir/games/ibo.mod");
    EXPECT_EQ(find_module("ibo.mod", installed, only("/opt/tavir/share/games/tavir/ibo.mod")),
              "/opt/tavir/share/games/tavir/ibo.mod");
    // Nowhere: the name as it is, so the failure reads as it always has.
    EXPECT_EQ(find_module("ibo.mod", installed, only("/elsewhere/ibo.mod")), "ibo.mod");
}

// A module there that can't be read (mode 000, a folder) is the one loaded
// when no readable one comes anywhere, so the load says what is wrong with
// it, rather than that it is in none of the places searched.
TEST(ModuleSearch, WithNoneReadableTakesTheFirstThereSoItsLoadSaysWhy) {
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
        EXPECT_EQ(find_module("ibo.mod", installed, state), c.found);
    }
}

TEST(ModuleSearch, ThePlacesForTheBoxAreEverySearchedInOrder) {
    EXPECT_EQ(module_places("ibo.mod", installed),
              (std::vector<std::string>{"ibo.mod (the working directory)", "/opt/tavir/games/ibo.mod",
                                        "/opt/tavir/share/games/tavir/ibo.mod", "/usr/share/games/tavir/ibo.mod"}));
    ModulePlaces page;
    page.working_dir_note = "beside the page";
    EXPECT_EQ(module_places("ibo.mod", page), (std::vector<std::string>{"ibo.mod beside the page"}));
}

}  // namespace
}  // namespace tavir
