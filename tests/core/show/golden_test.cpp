// Golden frames: FNV-1a 64 hashes of the 256000 bytes of chosen frames, at the
// edges of every row of the three layers. Each was recorded after looking at
// the tick's still and checking it against the script; a mismatch means a
// picture changed, so find out why before touching a hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

using testing::fnv1a_64;

// The scene column holds this where the overlay draws nothing, so scene and output agree.
constexpr uint64_t same = 0;

struct Golden {
    int32_t tick;
    const char* what;
    uint64_t output;
    uint64_t scene;
};

// Regenerate with scripts/regenerate-hashes.sh, only after a picture changed on
// purpose and its new still was checked by eye.
// clang-format off
constexpr Golden golden_frames[] = {
    // recorded hashes: golden_frames
    {0,     "stars only",                               0xf6ba79ed4e367971ull, same},
    {1,     "stars and the logo's first tick",          0x5d59f51a14d12bc7ull, same},
    {556,   "star 0 at depth exactly 0",                0x068ec4e6c914e1fcull, same},
    {2111,  "logo's last tick",                         0x97b85460feddc221ull, same},
    {2112,  "vosk, no logo",                            0xba3ac972335ce65cull, same},
    {2649,  "vosk's last tick",                         0x66ec9106e4631fb8ull, same},
    {2650,  "mirt",                                     0x41f7fb6b14850115ull, same},
    {3182,  "mirt's last tick",                         0x75ad105cd8bc634dull, same},
    {3183,  "ibo",                                      0x86847c5687cf1aafull, same},
    {3710,  "ibo's last tick",                          0xe15659c77010946cull, same},
    {3711,  "tarnem",                                   0x9bcff759102a450eull, same},
    {4239,  "tarnem, the opening's last tick",          0xb36c70b679a7025bull, same},
    {4240,  "balls at the origin, title a 649x1 line",  0x9e27c418d622ab0cull, same},
    {4285,  "title 349x126",                            0xc1f746353c199921ull, same},
    {4299,  "title 255x166",                            0x4b7f993418b8d2d7ull, same},
    {4300,  "title 249x160",                            0x21aa8c9fc4f88e8eull, same},
    {6289,  "title's last full-size tick",              0x73e860baa5621a31ull, same},
    {6290,  "title 249x169",                            0xa2db40013fb8d2f5ull, same},
    {6349,  "title 642x3",                              0x25e3cdd9b7db21b6ull, same},
    {6350,  "lattice alone",                            0x3a27607d3ba7d3c6ull, same},
    {6358,  "row 1's last tick",                        0x8053e29130fab39bull, same},
    {6359,  "sphere towards cube, angle 755",           0x78f53565be8dd534ull, same},
    {7418,  "angle 0, blend 254",                       0x38dedfe5e0aa2765ull, same},
    {7419,  "cube turning",                             0x2c3acb42ac216458ull, same},
    {8475,  "cube's last tick",                         0x7deab422eef6d36full, same},
    {8476,  "rotozoomer at zoom 0.01",                  0xdd1323d914369f25ull, same},
    {9537,  "rotozoomer, no greetings yet",             0x3602b7c09faacc81ull, same},
    {9538,  "greetings band, line at x 320",            0x3698950630b0a317ull, 0x59e524c5f37ed190ull},
    {9539,  "greetings at x 318",                       0x2b55d019e01abf74ull, 0x5610c2ad8f9f9eb9ull},
    {10594, "row 7's last tick",                        0xa23552ad6757c9afull, 0x108d7e79847b0370ull},
    {10595, "turning back, zoom 3.01",                  0x97ad0ed5d943428cull, 0xa107a108270ebe30ull},
    {10679, "zoom 0.0453",                              0x2b3521623d972dc7ull, 0xdd1323d914369f25ull},
    {10680, "tunnel, offsets 0",                        0x5733bbaf622016faull, 0xfc02a86cecc23705ull},
    {11700, "tunnel, offsets 513",                      0x76d15d0b38500c15ull, 0xf11fc130cd95b649ull},
    {12712, "tunnel, offsets 1023",                     0x9e3e24cb43517fbcull, 0x7e42e6e1870a83cfull},
    {12713, "warped tunnel, phases 3178 and 1589",      0x7ef2e06a7f051358ull, 0xf137a22595f87993ull},
    {14700, "greetings' last tick, at x -4960",         0xf29c17fc8c0382d4ull, 0x4ada74b77571c233ull},
    {14701, "black wipe at 0.0045",                     0x4ada74b77571c233ull, same},
    {14831, "black wipe at 0.5955",                     0x03702d99714c4325ull, same},
    {14832, "white wipe at 0 on black",                 0x03702d99714c4325ull, same},
    {15061, "white wipe at 0.5974",                     0x1198d545b4ad6b25ull, same},
    {15062, "second rotozoomer and the lenses",         0x193ae52cd8596df6ull, 0xfd58adf9b48b8ff9ull},
    {15063, "lens 3 moved",                             0x802d29a18cfa535eull, 0x88584adba321e7f5ull},
    {15954, "zoom 1.00099",                             0xd36c28ec6393d5bdull, 0x3ef913f7b67215f5ull},
    {15955, "zoom clamped to 1",                        0xda99018227409aa6ull, 0x4a10f5e93e76752dull},
    {16200, "no wipe yet",                              0x7f16bb36f0382b7full, 0x39c76bfa474b0981ull},
    {16201, "black wipe at 0.0031",                     0xae6c10641eb935b8ull, 0x39c76bfa474b0981ull},
    {16299, "lenses' last tick",                        0x8599d7336fe2b051ull, 0x7799d63cfc623359ull},
    {16300, "no lenses",                                0xf4b15d124c9e53efull, same},
    {16393, "main layer's last tick",                   0x03702d99714c4325ull, same},
    {16394, "black",                                    0x03702d99714c4325ull, same},
    {16954, "credits at y 280, nothing visible",        0x03702d99714c4325ull, same},
    {18000, "credits at y 48",                          0x30e972493fa0fe15ull, 0x03702d99714c4325ull},
    {20000, "credits at y -393",                        0xe7c1d52417986345ull, 0x03702d99714c4325ull},
    {25099, "credits at y -1519, nothing visible",      0x03702d99714c4325ull, same},
    {25100, "after the show: black",                    0x03702d99714c4325ull, same},
    // end of recorded hashes
};
// clang-format on

TEST(FrameHash, IsFnv1aOverTheBytesInMemoryOrder) {
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0);
    EXPECT_EQ(fnv1a_64(*frame), 0x03702d99714c4325ull);  // also every black frame below
    frame->pixels[0] = 0x11223344u;                     // stored as 44 33 22 11
    EXPECT_EQ(fnv1a_64(*frame), 0xfedad243161e55e5ull);
}

class GoldenFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { state = std::make_unique<ShowState>(); }
    static inline std::unique_ptr<ShowState> state;
};

std::string hash_literal(uint64_t hash) { return testing::source_line("0x%016llxull", static_cast<unsigned long long>(hash)); }

TEST_F(GoldenFrames, MatchTheRecordedHashes) {
    std::vector<std::string> table;
    for (const Golden& golden : golden_frames) {
        render_pass(*state, golden.tick);
        const uint64_t output = fnv1a_64(state->output_frame);
        const uint64_t scene = fnv1a_64(state->scene_frame);
        const uint64_t scene_column = scene == output ? same : scene;
        const std::string tick = testing::source_line("%d,", golden.tick);
        const std::string what = testing::source_line("\"%s\",", golden.what);
        const std::string row = testing::source_line("    {%-7s%-44s%s, %s},", tick.c_str(), what.c_str(),
                                                     hash_literal(output).c_str(),
                                                     scene_column == same ? "same" : hash_literal(scene_column).c_str());
        table.push_back(row);
        if (testing::printing_hashes()) continue;
        EXPECT_EQ(output, golden.output) << "tick " << golden.tick << " (" << golden.what << "): now\n" << row;
        EXPECT_EQ(scene_column, golden.scene) << "tick " << golden.tick << " (" << golden.what << "): now\n" << row;
    }
    if (testing::printing_hashes()) testing::print_hash_table(__FILE__, "golden_frames", table);
}

TEST_F(GoldenFrames, DoNotDependOnTheTicksRenderedBefore) {
    if (testing::printing_hashes()) GTEST_SKIP() << "printing the table, not comparing";
    // Every picture is a function of its tick: render in reverse and compare.
    for (auto golden = std::rbegin(golden_frames); golden != std::rend(golden_frames); ++golden) {
        render_pass(*state, golden->tick);
        EXPECT_EQ(fnv1a_64(state->output_frame), golden->output) << "tick " << golden->tick;
    }
}

}  // namespace
}  // namespace tavir
