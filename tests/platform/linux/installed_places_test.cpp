// Where the show looks for its module on Linux: beside the program as it runs,
// then the data directories of its installation.
#include "platform/linux/installed_places.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavir {
namespace {

TEST(InstalledPlaces, TheProgramsFolderThenItsOwnDataDirectoryThenTheInstalledOne) {
    const ModulePlaces places = installed_module_places();
    EXPECT_EQ(places.program_dir, std::filesystem::canonical("/proc/self/exe").parent_path().string());
    ASSERT_EQ(places.data_dirs.size(), 2u);
    EXPECT_EQ(places.data_dirs[0].rfind(places.program_dir + "/", 0), 0u) << places.data_dirs[0];
    EXPECT_EQ(places.data_dirs[1], installed_data_directory());
    EXPECT_TRUE(std::filesystem::path(installed_data_directory()).is_absolute());
}

}  // namespace
}  // namespace tavir
