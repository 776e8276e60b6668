/*
 * Checks the render tool from outside and its tick-list and PNG code from inside. Most tests start
 * the tool through the shell with run_tool, then look at its exit code, its standard error and the
 * files it left in a scratch directory. The frames it should have written are drawn in this
 * process by the same pass and compared byte for byte. The tick-list parser and the PNG writer and
 * reader are called directly.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_io.hpp"
#include "core/show/frame_pass.hpp"
#include "png_io.hpp"
#include "core/show/show_state.hpp"
#include "loop/saved_frame.hpp"
#include "support/scratch_dir.hpp"
#include "tick_list.hpp"

namespace tavir::render {
namespace {

namespace fs = std::filesystem;

// The end of a range is left out when the step doesn't land on it: 0..10/3 stops at 9. Repeats and
// written order are kept, so a caller can't count on sorted or unique ticks. The cases at
// 2147483647 pin that expansion stops there without overflowing int32_t: with step 5, the tick
// after 2147483646 wouldn't fit.
TEST(TickList, ItemsExpandInTheOrderWritten) {
    const struct {
        const char* list;
        std::vector<int32_t> ticks;
    } cases[] = {
        {"5", {5}},
        {"1..3", {1, 2, 3}},
        {"0..10/5", {0, 5, 10}},
        {"0..10/3", {0, 3, 6, 9}},
        {"3,1..2", {3, 1, 2}},
        {"7..7", {7}},
        {"2,2", {2, 2}},
        {"-3..-1", {-3, -2, -1}},
        {"-1..1/2", {-1, 1}},
        {"-2147483648", {INT32_MIN}},
        {"2147483646..2147483647/5", {2147483646}},
        {"2147483646..2147483647", {2147483646, 2147483647}},
    };
    for (const auto& c : cases) {
        const auto ranges = parse_tick_list(c.list);
        // ASSERT rather than EXPECT, as the next line dereferences the optional.
        ASSERT_TRUE(ranges.has_value()) << c.list;
        EXPECT_EQ(expand_ticks(*ranges), c.ticks) << c.list;
    }
}

// One bad item refuses the whole list, as in 1,,2. 2147483648 and -2147483649 lie one past either
// end of int32_t and must be refused, not wrapped or clamped.
TEST(TickList, MalformedListsAreRefused) {
    for (const char* list : {"", "a", "5..1", "1..5/0", "1,,2", ",1", "1,", "1..", "..5", "1..5/", "1..5/-1",
                             "1..5/x", "+5", " 5", "5 ", "1...3", "1..2..3", "1/2", "0x10", "2147483648",
                             "-2147483649", "1..2/3/4", "5-7"}) {
        // The quotes make the empty list and the ones with a space readable in a failure message.
        EXPECT_FALSE(parse_tick_list(list).has_value()) << '"' << list << '"';
    }
}

// Runs the tool; returns its exit code, stderr in err.
int run_tool(const std::string& args, std::string* err = nullptr) {
    // Each run gets a scratch directory of its own, so stderr.txt never turns up in the fixture's
    // directory, which one test expects to stay empty.
    const tavir::testing::ScratchDir scratch;
    const fs::path err_file = scratch.path() / "stderr.txt";
    // The shell splits and interprets args: '' passes an empty argument and >file redirects
    // standard output. Paths are put in unquoted, so they must hold no spaces or shell characters.
    const std::string command = std::string(TAVIR_RENDER) + " " + args + " 2>" + err_file.string();
    const int status = std::system(command.c_str());
    if (err != nullptr) {
        std::ifstream in(err_file);
        *err = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // std::system gives a wait status, not an exit code. A shell that didn't exit normally yields
    // -1, which matches none of the codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> file_bytes(const fs::path& path) {
    // A file that can't be opened reads as empty, so a missing output shows up as a failed
    // comparison.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FrameCommand : public ::testing::Test {
protected:

    // The frame the tool must have written, rendered here through the same pass.
    static std::vector<uint8_t> expected_raw(int32_t tick, bool scene) {
        // Built on the first call and then shared by all tests in the process, while the tool
        // starts afresh on each run. The comparisons therefore hold only if a frame depends on its
        // tick alone, not on the passes drawn before it.
        static auto state = std::make_unique<ShowState>();
        render_pass(*state, tick);
        return frame_raw_bytes(scene ? state->scene_frame() : state->output_frame());
    }

    // Must stay declared before dir, which is initialised from it: members are initialised in
    // order of declaration.
    const tavir::testing::ScratchDir scratch_;
    const fs::path dir = scratch_.path();
};

TEST_F(FrameCommand, RawIsTheFrameMemoryOfEachStage) {
    // Tick 10000 runs the rotozoomer under the greetings band: the stages differ.
    const fs::path scene = dir / "scene.raw", output = dir / "output.raw";
    ASSERT_EQ(run_tool("frame --tick 10000 --stage scene --format raw --out " + scene.string()), 0);
    // No --stage here: the result is compared with the output stage, which pins the default. The
    // options also come in another order than above.
    ASSERT_EQ(run_tool("frame --format raw --out " + output.string() + " --tick 10000"), 0);
    const auto scene_bytes = file_bytes(scene), output_bytes = file_bytes(output);
    // 320 x 200 pixels of 4 bytes each.
    ASSERT_EQ(scene_bytes.size(), 256000u);
    ASSERT_EQ(output_bytes.size(), 256000u);
    EXPECT_TRUE(scene_bytes == expected_raw(10000, true));
    EXPECT_TRUE(output_bytes == expected_raw(10000, false));
    // If the two stages were equal at this tick, the checks above would pass even with --stage
    // ignored.
    EXPECT_FALSE(scene_bytes == output_bytes);
}

TEST_F(FrameCommand, PngIsTheSameFrameAsRgb) {
    const fs::path png_path = dir / "f.png";
    ASSERT_EQ(run_tool("frame --tick 3000 --out " + png_path.string()), 0);
    png::Image image;
    std::string error;
    ASSERT_TRUE(png::read(png_path.string(), image, error)) << error;
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    ASSERT_EQ(image.channels, 3);
    const auto raw = expected_raw(3000, false);
    std::vector<uint8_t> rgb;
    // Raw pixels are blue, green, red and a fourth byte that the PNG drops: 10 20 30 0 becomes 30
    // 20 10.
    for (size_t i = 0; i < raw.size(); i += 4) rgb.insert(rgb.end(), {raw[i + 2], raw[i + 1], raw[i]});
    EXPECT_TRUE(image.pixels == rgb);
}

// Player mode's S and the tool write one file for one tick, byte for byte.
TEST_F(FrameCommand, ThePlayersSavedFrameIsTheToolsFrameOfTheTick) {
    for (Ticks tick : {Ticks{0}, Ticks{5826}, Ticks{25099}}) {
        // Each turn writes the same path, so the tool must also replace a file that already
        // exists.
        const fs::path png_path = dir / "f.png";
        ASSERT_EQ(run_tool("frame --tick " + std::to_string(tick) + " --out " + png_path.string()), 0);
        EXPECT_TRUE(file_bytes(png_path) == frame_png(tick)) << tick;
    }
}

// Grey and RGB images of odd sizes, one stored block or several, read back
// by libpng as written.
TEST_F(FrameCommand, WrittenPngsReadBackPixelForPixel) {
    // A stored deflate block holds at most 65535 bytes. The 301x257 grey image has 77357 pixel
    // bytes and so needs more than one block; the first two sizes fit in one.
    const struct {
        int width, height, channels;
    } sizes[] = {{1, 1, 1}, {3, 2, 3}, {301, 257, 1}, {640, 401, 3}};
    for (const auto& size : sizes) {
        png::Image image;
        image.width = size.width;
        image.height = size.height;
        image.channels = size.channels;
        // The cast keeps the low 8 bits. The i / 13 term stops the pattern from repeating every
        // 256 bytes: i = 0 gives 0 but i = 256 gives 19, so shifted or swapped data is noticed.
        for (int i = 0; i < size.width * size.height * size.channels; ++i) image.pixels.push_back(static_cast<uint8_t>(i * 7 + i / 13));
        std::string error;
        const fs::path path = dir / "image.png";
        ASSERT_TRUE(png::write(path.string(), image, error)) << error;
        png::Image back;
        ASSERT_TRUE(png::read(path.string(), back, error)) << error;
        EXPECT_EQ(back.width, size.width);
        EXPECT_EQ(back.height, size.height);
        EXPECT_EQ(back.channels, size.channels);
        EXPECT_TRUE(back.pixels == image.pixels) << size.width << "x" << size.height;
    }
}

TEST_F(FrameCommand, FramesWritesOneFilePerTickNamedByTick) {
    const fs::path out = dir / "new" / "frames";  // created as needed
    ASSERT_EQ(run_tool("frames --ticks 4300..4310/5,25999 --format raw --out-dir " + out.string()), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified. The names sort as text, so 25999.raw comes before 4300.raw.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"25999.raw", "4300.raw", "4305.raw", "4310.raw"}));
    EXPECT_TRUE(file_bytes(out / "4305.raw") == expected_raw(4305, false));
    EXPECT_TRUE(file_bytes(out / "25999.raw") == std::vector<uint8_t>(256000, 0));  // the picture ended at 25100

    // This run goes into a directory that already exists and holds files, and leaves out --format
    // to pin png as the default.
    ASSERT_EQ(run_tool("frames --ticks 7 --stage scene --out-dir " + out.string()), 0);
    EXPECT_TRUE(fs::exists(out / "7.png"));
}

// Every command: one line naming what was wrong, then the usage, exit 2, nothing written.
TEST_F(FrameCommand, BadArgumentsGetOneLineThenTheUsageAndExitCode2) {
    // Only a path, never created here, so anything found in dir at the end was written by the
    // tool.
    const std::string out = (dir / "x").string();
    const struct {
        std::string args;
        std::string fault;
    } cases[] = {
        {"", "no command given"},
        {"film --out " + out, "unknown command film"},
        {"frame", "missing --tick"},
        {"frame --tick 5", "missing --out"},
        {"frame --out " + out, "missing --tick"},
        {"frame --tick a --out " + out, "--tick: 'a' is not a tick"},
        {"frame --tick 1..2 --out " + out, "--tick: '1..2' is not a tick"},
        {"frame --tick 5 --out", "--out needs a value"},
        {"frame --tick 5 --out ''", "--out needs a value"},
        {"frame --tick 5 --out " + out + " --stage all", "--stage: 'all' is not scene or output"},
        {"frame --tick 5 --out " + out + " --format jpg", "--format: 'jpg' is not png or raw"},
        {"frame --tick 5 --out " + out + " --bogus 1", "unknown option --bogus"},
        {"frame --tick 5 --tick 6 --out " + out, "--tick given twice"},
        {"frame --tick 5 --out-dir " + out, "unknown option --out-dir"},
        {"frame --tick 99999999999 --out " + out, "--tick: '99999999999' is not a tick"},
        // The one rule for ticks: those the show presents, 0 to 25999.
        {"frame --tick -5 --out " + out, "tick -5 is outside the show, 0 to 25999"},
        {"frame --tick 26000 --out " + out, "tick 26000 is outside the show, 0 to 25999"},
        {"frame --tick 99999 --out " + out, "tick 99999 is outside the show, 0 to 25999"},
        {"frames --ticks 25990..26010/5 --out-dir " + out, "tick 26010 is outside the show, 0 to 25999"},
        {"frames --ticks 5,-1..3 --out-dir " + out, "tick -1 is outside the show, 0 to 25999"},
        {"frames --ticks 5..1 --out-dir " + out, "--ticks: '5..1' is not a list of T, A..B or A..B/S"},
        {"frames --ticks 1,,2 --out-dir " + out, "--ticks: '1,,2' is not a list of T, A..B or A..B/S"},
        {"frames --ticks 1..5/0 --out-dir " + out, "--ticks: '1..5/0' is not a list of T, A..B or A..B/S"},
        {"frames --ticks '' --out-dir " + out, "--ticks needs a value"},
        {"frames --tick 5 --out-dir " + out, "unknown option --tick"},
        {"frames --ticks 5", "missing --out-dir"},
        {"frames --ticks 5 --out " + out, "unknown option --out"},
        {"sheet --out " + out + " --out " + out, "--out given twice"},
        {"sheet", "missing --out"},
        {"assets --out-dir", "--out-dir needs a value"},
        {"assets --out " + out, "unknown option --out"},
        {"bench --quick", "bench takes no options"},
        {"video", "missing --out"},
        {"video --out " + out + " --out " + out, "--out given twice"},
        {"video --out " + out + " --to-tick 0", "--to-tick: '0' is not a whole number from 1 to 26000"},
        {"video --out " + out + " --to-tick 26001", "--to-tick: '26001' is not a whole number from 1 to 26000"},
        {"video --out " + out + " --fps 0", "--fps: '0' is not a whole number from 1 to 240"},
        {"video --out " + out + " --scale 17", "--scale: '17' is not a whole number from 1 to 16"},
        {"video --out " + out + " --aspect 16:9", "--aspect: '16:9' is not square or 4:3"},
        {"video --out " + out + " --module", "--module needs a value"},
    };
    // Two kinds of bad tick are told apart: 99999999999 doesn't fit int32_t and is no tick at all,
    // while 99999 parses and is then outside the show. For 25990..26010/5 the message names the
    // range's end, 26010, though 26000 is the first listed tick outside.
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(run_tool(c.args, &err), 2) << c.args;
        EXPECT_EQ(err.substr(0, err.find('\n')), "tavir-render: " + c.fault) << c.args;
        // The usage must start right after the first newline. With neither present, the left side
        // is npos and the right side wraps to 0, so empty output fails too.
        EXPECT_EQ(err.find("usage: tavir-render frame"), err.find('\n') + 1) << c.args;
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FrameCommand, HelpListsEveryOptionOnStandardOutput) {
    const fs::path out = dir / "help.txt";
    std::string err;
    ASSERT_EQ(run_tool("--help >" + out.string(), &err), 0);
    EXPECT_EQ(err, "");
    std::ifstream in(out);
    const std::string help(std::istreambuf_iterator<char>(in), {});
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(help.rfind("usage: tavir-render frame", 0), 0u) << help;
    // The trailing spaces matter: without them, --tick would be found inside --ticks and --out
    // inside --out-dir.
    for (const char* option : {"--tick ", "--ticks ", "--stage ", "--format ", "--out ", "--out-dir ", "--fps ", "--scale ",
                               "--aspect ", "--to-tick ", "--module ", "sheet ", "bench", "assets "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST_F(FrameCommand, UnwritableOutputGetsOneLineAndExitCode1) {
    const fs::path file = dir / "plain";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool runs. No directory can be made beneath a regular file, which makes the --out-dir case
    // fail.
    std::ofstream(file) << "not a directory";
    const struct {
        std::string args;
        std::string named;
    } cases[] = {
        {"frame --tick 0 --out " + (dir / "missing" / "x.png").string(), "missing/x.png"},
        {"frame --tick 0 --format raw --out " + (dir / "missing" / "x.raw").string(), "missing/x.raw"},
        {"frames --ticks 0 --out-dir " + (file / "sub").string(), "plain/sub"},
        {"frame --tick 0 --out " + dir.string(), dir.filename().string()},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(run_tool(c.args, &err), 1) << c.args;
        // Exactly one newline: unlike bad arguments, a failed write must not bring up the usage.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tavir::render
