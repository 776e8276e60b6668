// tavir-pack run as the build runs it: on the committed sources, and on a copy
// of them with one file broken, where it must stop with one line naming the file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "png_io.hpp"

namespace {

namespace fs = std::filesystem;

struct PackRun {
    int status;
    std::string stderr_text;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tavir-pack-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        for (const auto& entry : fs::directory_iterator(TAVIR_ASSETS_DIR)) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / "assets" / entry.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    PackRun pack() {
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = std::string("'") + TAVIR_PACK + "' '" + (dir_ / "assets").string() + "' '" +
                                    (dir_ / "out.cpp").string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(err)};
    }

    fs::path dir_;
};

TEST_F(PackTool, PacksTheCommittedSources) {
    const PackRun run = pack();
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "");
    EXPECT_NE(read_file(dir_ / "out.cpp").find("title_picture_rgb"), std::string::npos);
}

TEST_F(PackTool, StopsOnABrokenImageWithOneLine) {
    const fs::path logo = dir_ / "assets" / "group_logo.png";
    tavir::png::Image image;
    std::string error;
    ASSERT_TRUE(tavir::png::read(logo.string(), image, error)) << error;
    image.pixels[(5 * 193 + 7) * 3 + 0] = 0;  // red gone, green left: keyed away
    image.pixels[(5 * 193 + 7) * 3 + 1] = 90;
    ASSERT_TRUE(tavir::png::write(logo.string(), image, error)) << error;

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderr_text.find(logo.string() + ": pixel (7, 5): "), 0u) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1) << run.stderr_text;
}

TEST_F(PackTool, StopsOnABrokenTextWithOneLine) {
    const fs::path credits = dir_ / "assets" / "credits_text.txt";
    std::string text = read_file(credits);
    text[26 * 2 + 5] = 'A';
    std::ofstream(credits, std::ios::binary) << text;

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderr_text.find(credits.string() + ": line 3: column 5: character 65"), 0u) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

TEST_F(PackTool, StopsOnAMissingOrUnreadableFile) {
    fs::remove(dir_ / "assets" / "dot_mask.png");
    std::ofstream(dir_ / "assets" / "texture_b.png", std::ios::binary) << "not a png";

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stderr_text.find("texture_b.png"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

}  // namespace
