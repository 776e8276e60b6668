// tavir-pack run as the build runs it: on the committed sources, and on a copy
// of them with one file broken, where it must stop with one line naming the file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "png_io.hpp"
#include "support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct PackRun {
    // The exit code when the shell ended normally, else -1, so a run that was killed can pass for
    // neither a success (0) nor an orderly refusal (1).
    int status;
    std::string stderr_text;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture object for each test, so a source broken by one test is copied
// afresh for the next, and the committed files are only read.
class PackTool : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "assets");
        for (const auto& entry : fs::directory_iterator(TAVIR_ASSETS_DIR)) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / "assets" / entry.path().filename());
        }
    }

    // Runs the packer through the shell and waits for it. The redirection empties stderr.txt at
    // each call, so a test that packs several times reads only the latest run's text.
    PackRun pack(const fs::path& out_name = "out.cpp") {
        const fs::path err = dir_ / "stderr.txt";
        // Single quotes let the paths hold spaces; the paths themselves must contain no single
        // quote.
        const std::string command = std::string("'") + TAVIR_PACK + "' '" + (dir_ / "assets").string() + "' '" +
                                    (dir_ / out_name).string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code: on Linux an exit with 1 comes back
        // as 256, which WEXITSTATUS turns into 1 again.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(err)};
    }

    const tavir::testing::ScratchDir scratch_;
    // Initialised from scratch_, so it must stay declared after it.
    const fs::path dir_ = scratch_.path();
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
    // Row 5, column 7 of a picture 193 pixels wide with three bytes each: (5 * 193 + 7) * 3 = 2916
    // is the red byte and 2917 the green. The message below gives the same place as (x, y), hence
    // (7, 5).
    image.pixels[(5 * 193 + 7) * 3 + 0] = 0;  // red gone, green left: keyed away
    image.pixels[(5 * 193 + 7) * 3 + 1] = 90;
    // Written back as a valid PNG, so the run has to fail on the pixel's colour and not on
    // decoding.
    ASSERT_TRUE(tavir::png::write(logo.string(), image, error)) << error;

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    // Position 0 means the line starts with the path; the same text further on would fail.
    EXPECT_EQ(run.stderr_text.find(logo.string() + ": pixel (7, 5): "), 0u) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1) << run.stderr_text;
}

TEST_F(PackTool, StopsOnABrokenTextWithOneLine) {
    const fs::path credits = dir_ / "assets" / "credits_text.txt";
    std::string text = read_file(credits);
    text[26 * 2 + 5] = 'A';
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the packer starts.
    std::ofstream(credits, std::ios::binary) << text;

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderr_text.find(credits.string() + ": line 3: column 5: character 65"), 0u) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

TEST_F(PackTool, StopsOnAMissingOrUnreadableFile) {
    // Two sources are broken at once, yet exactly one line may come out, and it has to name
    // texture_b.png.
    fs::remove(dir_ / "assets" / "dot_mask.png");
    std::ofstream(dir_ / "assets" / "texture_b.png", std::ios::binary) << "not a png";

    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stderr_text.find("texture_b.png"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

// Most significant byte first, as PNG stores its numbers: 193 becomes 00 00 00 C1.
void put_u32(std::string& bytes, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFFu);
}

// Appends length, type, data and checksum. The length counts the data alone while the checksum
// covers type and data, so an empty IEND has length 0 and still a checksum over its four letters.
void put_chunk(std::string& bytes, const char* type, const std::string& data) {
    put_u32(bytes, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    bytes += body;
    put_u32(bytes, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                               static_cast<uInt>(body.size()))));
}

// A well-formed PNG of width x height RGB whose data is a few bytes: only its
// header says how large it is.
std::string png_claiming(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_u32(header, width);
    put_u32(header, height);
    // The length is given because the bytes include zeros, at which a plain string literal would
    // end. The IDAT data below needs it for the same reason.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    put_chunk(bytes, "IHDR", header);
    put_chunk(bytes, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    put_chunk(bytes, "IEND", "");
    return bytes;
}

// The largest resident size of any child run so far, in MB.
long children_peak_mb() {
    // Counts only children that have ended and been waited for, which holds for the packer once
    // pack() returns. Linux reports kilobytes, so 409600 comes out as 400.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

// Sources that are not what their name says. The packer must stop with one
// line naming the file and why, without reading or decoding what they claim.
TEST_F(PackTool, StopsOnASourceItCannotReadWithOneLine) {
    const struct {
        const char* label;
        const char* file;
        // Called once the sound file is gone, so the path is free. The sound bytes are passed
        // along for the case that plants half of them.
        std::function<void(const fs::path&, const std::string& sound)> plant;  // in place of the sound file
        std::string fault;  // what follows "FILE: "
    } cases[] = {
        {"text_is_a_directory", "credits_text.txt", [](const fs::path& p, const std::string&) { fs::create_directory(p); },
         "cannot be read: is a directory"},
        {"text_is_an_endless_device", "greetings_text.txt",
         [](const fs::path& p, const std::string&) { fs::create_symlink("/dev/zero", p); }, "cannot be read: not a regular file"},
        {"image_is_a_directory", "dot_mask.png", [](const fs::path& p, const std::string&) { fs::create_directory(p); },
         "cannot be read: is a directory"},
        {"header_claims_a_million_square", "group_logo.png",
         [](const fs::path& p, const std::string&) { std::ofstream(p, std::ios::binary) << png_claiming(1000000, 1000000); },
         "pixel (0, 0): size 1000000x1000000, must be 193x49"},
        {"header_claims_20000_square", "title_picture.png",
         [](const fs::path& p, const std::string&) { std::ofstream(p, std::ios::binary) << png_claiming(20000, 20000); },
         "pixel (0, 0): size 20000x20000, must be 249x160"},
        {"image_data_cut_short", "texture_a.png",
         [](const fs::path& p, const std::string& sound) {
             std::ofstream(p, std::ios::binary) << sound.substr(0, sound.size() / 2);
         },
         "not a readable PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path source = dir_ / "assets" / c.file;
        const std::string sound = read_file(source);
        // Must come before plant: neither a directory nor a symbolic link can be created where a
        // file still stands.
        fs::remove(source);
        c.plant(source, sound);
        const PackRun run = pack();
        EXPECT_EQ(run.status, 1);
        // With 0 as the last argument rfind looks only at the start, so this is a prefix test;
        // more text may follow the fault on the same line.
        EXPECT_EQ(run.stderr_text.rfind(source.string() + ": " + c.fault, 0), 0u) << run.stderr_text;
        EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1) << run.stderr_text;
        // Takes away a planted directory as well as a file, and of a symbolic link only the link.
        // Without it the sound bytes would be written through the link to the device instead of
        // restoring the source for the next case.
        fs::remove_all(source);
        std::ofstream(source, std::ios::binary) << sound;
    }
    // A decoded 20000x20000 image alone would take 1.2 GB.
    EXPECT_LT(children_peak_mb(), 400);
}

TEST_F(PackTool, AnOutputThatIsADirectoryIsRefusedAndKept) {
    fs::create_directory(dir_ / "out.cpp");
    const PackRun run = pack();
    EXPECT_EQ(run.status, 1);
    // The whole text is compared, so nothing else may be printed. Here the path follows "cannot
    // write", unlike the faults in sources, which begin with it.
    EXPECT_EQ(run.stderr_text, "cannot write " + (dir_ / "out.cpp").string() + ": is a directory\n");
    EXPECT_TRUE(fs::is_directory(dir_ / "out.cpp"));
}

}  // namespace
