// Where S saves, as xdg-user-dir would say, and how it writes the file.
#include "loop/saved_frame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/scratch_dir.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

// The lambda holds its own copy of the map, so the caller's map may go away first. A pointer it
// returns points into that copy and is good only while the callable lives; an unset name gives
// null, which is different from a variable set to an empty string.
Environment environment_of(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

void write_text(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so the parent has to exist first. The stream is a
    // temporary that closes at the end of its statement, so the text is written out before
    // screenshot_folder reads it.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(ScreenshotFolder, TheFlagThenThePicturesFolderThenTheWorkingDirectory) {
    testing::ScratchDir scratch;
    const fs::path home = scratch.path() / "home";
    const fs::path pictures = home / "Bilder";
    const fs::path other = scratch.path() / "elsewhere";
    fs::create_directories(pictures);
    fs::create_directories(other);
    write_text(home / ".config" / "user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // This second file points at another folder than the one under HOME, so the result tells which
    // of the two was read.
    write_text(scratch.path() / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"" + other.string() + "\"\n");
    const std::string h = home.string();
    struct FolderCase {
        const char* name;
        std::optional<std::string> flag;
        std::map<std::string, std::string> variables;
        std::string folder;
    };
    // An empty result stands for no folder found. The flag is taken as given, though the test
    // never creates /given, while a pictures folder that does not exist, such as h + "/gone", is
    // dropped.
    const FolderCase cases[] = {
        {"the flag wins", "/given", {{"HOME", h}, {"XDG_PICTURES_DIR", other.string()}}, "/given"},
        {"the variable", std::nullopt, {{"HOME", h}, {"XDG_PICTURES_DIR", other.string()}}, other.string()},
        {"user-dirs.dirs under HOME", std::nullopt, {{"HOME", h}}, pictures.string()},
        {"user-dirs.dirs under XDG_CONFIG_HOME", std::nullopt,
         {{"HOME", h}, {"XDG_CONFIG_HOME", (scratch.path() / "config").string()}}, other.string()},
        {"a pictures folder that is not there", std::nullopt, {{"HOME", h}, {"XDG_PICTURES_DIR", h + "/gone"}}, ""},
        {"no home, no variable", std::nullopt, {}, ""},
        {"a home without the file", std::nullopt, {{"HOME", other.string()}}, ""},
    };
    for (const FolderCase& c : cases) {
        // As paths: on Windows the file's "/" and the system's "\\" name one folder.
        EXPECT_EQ(fs::path(screenshot_folder(c.flag, environment_of(c.variables))).lexically_normal(),
                  fs::path(c.folder).lexically_normal())
            << c.name;
    }
}

TEST(SavedFrame, IsWrittenWholeUnderItsNameAndSaysWhereOrWhyNot) {
    testing::ScratchDir scratch;
    // The zero and the 255 would expose a write that stops at a null byte or mangles high values.
    const std::vector<uint8_t> bytes = {1, 2, 3, 0, 255};
    EXPECT_EQ(save_in_folder(scratch.path().string(), "tavir-7.png", bytes), "saved tavir-7.png");
    std::ifstream file(scratch.path() / "tavir-7.png", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), bytes);
    // One entry in the folder means that no temporary or partial file stays beside the saved one.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), {}), 1);
    const std::string missing = (scratch.path() / "no such folder").string();
    const std::string note = save_in_folder(missing, "tavir-7.png", bytes);
    // Only the start is compared: the test leaves the reason after the colon open.
    EXPECT_TRUE(note.starts_with("cannot save " + (fs::path(missing) / "tavir-7.png").string() + ": ")) << note;
    EXPECT_EQ(saved_frame_name(5826), "tavir-5826.png");
}

}  // namespace
}  // namespace tavir
