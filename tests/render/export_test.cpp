// tavir-render assets: every asset written in its stored form and read back
// byte for byte equal to the packed data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "core/assets/assets.hpp"
#include "commands.hpp"
#include "png_io.hpp"
#include "support/scratch_dir.hpp"

namespace tavir::render {

namespace {

namespace fs = std::filesystem;

// Runs the assets command in this process and returns its exit code. The arguments are copied
// because initializer_list elements are const while the command takes char**. The pointers in argv
// point into storage, so storage must not change once they are taken. No program name is put in
// front: argv[0] is the first option.
int run_assets(std::initializer_list<std::string> args) {
    std::vector<std::string> storage(args);
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    return assets_command(static_cast<int>(argv.size()), argv.data());
}

// Binary mode keeps "\r\n" as it is stored. A file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetExport : public ::testing::Test {
protected:
    // A folder the export makes itself.
    const tavir::testing::ScratchDir scratch_;
    // Must stay declared after scratch_, since members are initialised in declaration order.
    const fs::path dir_ = scratch_.path() / "assets";
};

// The size and channel count a PNG must report, and the packed bytes its pixels must equal. data
// only views the asset and owns nothing.
struct ExpectedImage {
    const char* file;
    std::span<const uint8_t> data;
    int width;
    int height;
    int channels;
};

TEST_F(AssetExport, ImagesRoundTripInTheirStoredForm) {
    ASSERT_EQ(run_assets({"--out-dir", dir_.string()}), 0);
    const ExpectedImage expected[] = {
        {"ball_sprite.png", ball_sprite, 19, 19, 3},
        {"reflection_sprite.png", reflection_sprite, 19, 19, 3},
        {"floor_gradient.png", floor_gradient, 1, 200, 3},
        {"group_logo.png", group_logo, 193, 49, 3},
        {"title_picture.png", title_picture_rgb, 249, 160, 3},
        {"texture_a.png", texture_a_rgb, 64, 64, 3},
        {"texture_b.png", texture_b_rgb, 64, 64, 3},
        {"font_strip.png", font_strip, 425, 13, 1},
        {"dot_mask.png", dot_mask, 20, 20, 1},
    };
    for (const ExpectedImage& e : expected) {
        SCOPED_TRACE(e.file);
        png::Image image;
        std::string error;
        // An unreadable file ends the whole test here, while the mismatches below let the
        // remaining images be checked.
        ASSERT_TRUE(png::read((dir_ / e.file).string(), image, error)) << error;
        EXPECT_EQ(image.width, e.width);
        EXPECT_EQ(image.height, e.height);
        EXPECT_EQ(image.channels, e.channels);
        // The four-iterator form compares lengths too, so a short or long image fails instead of
        // reading past the end of data.
        EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), e.data.begin(), e.data.end()));
    }
}

TEST_F(AssetExport, FontAndMaskHoldRawValuesNotScaledGrey) {
    ASSERT_EQ(run_assets({"--out-dir", dir_.string()}), 0);
    png::Image image;
    std::string error;
    ASSERT_TRUE(png::read((dir_ / "font_strip.png").string(), image, error)) << error;
    // Stretched to the full grey range, a raw 15 would read back as 255.
    EXPECT_LE(*std::max_element(image.pixels.begin(), image.pixels.end()), 15);
    ASSERT_TRUE(png::read((dir_ / "dot_mask.png").string(), image, error)) << error;
    EXPECT_EQ(image.pixels[0], 1);    // corner: outside the disc
    // The mask is 20 wide with one channel, so the index is 10 * 20 + 10 = 210.
    EXPECT_EQ(image.pixels[210], 0);  // row 10, column 10: inside
}

TEST_F(AssetExport, TextsAreTheExactBytesWithoutTheNul) {
    ASSERT_EQ(run_assets({"--out-dir", dir_.string()}), 0);
    const std::string greetings = read_file(dir_ / "greetings_text.txt");
    const std::string credits = read_file(dir_ / "credits_text.txt");
    // The explicit length leaves out the terminating NUL, so a file that included it would be one
    // byte too long to match.
    EXPECT_EQ(greetings, std::string(greetings_text.data(), greetings_length));
    EXPECT_EQ(credits, std::string(credits_text.data(), credits_length));
    EXPECT_EQ(greetings.substr(greetings.size() - 2), "\r\n");
}

// Exit code 2 marks a usage error, apart from the 1 of a failed write: no arguments, an option
// without its value, an unknown option, and an extra argument.
TEST_F(AssetExport, BadArgumentsAreUsageErrors) {
    EXPECT_EQ(run_assets({}), 2);
    EXPECT_EQ(run_assets({"--out-dir"}), 2);
    EXPECT_EQ(run_assets({"--out", dir_.string()}), 2);
    EXPECT_EQ(run_assets({"--out-dir", dir_.string(), "extra"}), 2);
}

TEST_F(AssetExport, AnUnwritableDirectoryFails) {
    fs::create_directories(dir_);
    // A regular file cannot have a directory beneath it, so creating "sub" fails even for root,
    // whom permission bits would not stop.
    std::ofstream(dir_ / "plain-file") << "x";
    EXPECT_EQ(run_assets({"--out-dir", (dir_ / "plain-file" / "sub").string()}), 1);
}

}  // namespace
}  // namespace tavir::render
