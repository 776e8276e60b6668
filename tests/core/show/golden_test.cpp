// Golden frames: FNV-1a 64 hashes of the 256000 bytes of chosen frames, at the
// edges of every row of the three layers. Each was recorded after looking at
// the tick's still and checking it against the script; a mismatch means a
// picture changed, so find out why before touching a hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"

namespace tavir {
namespace {

// Frame memory as the render tool dumps it: bytes B, G, R, X per pixel, rows top down.
uint64_t fnv1a_64(const Frame& frame) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t word : frame.pixels) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// The scene column holds this where the overlay draws nothing, so scene and output agree.
constexpr uint64_t same = 0;

struct Golden {
    int32_t tick;
    const char* what;
    uint64_t output;
    uint64_t scene;
};

// clang-format off
constexpr Golden golden_frames[] = {
    {0,     "stars only",                               0xf6ba79ed4e367971ull, same},
    {1,     "stars and the logo's first tick",          0xf0be0dc5cd565157ull, same},
    {556,   "star 0 at depth exactly 0",                0x09fd0eb909dae583ull, same},
    {2111,  "logo's last tick",                         0x72282bd93381a54cull, same},
    {2112,  "vosk, no logo",                            0xba3ac972335ce65cull, same},
    {2649,  "vosk's last tick",                         0x66ec9106e4631fb8ull, same},
    {2650,  "mirt",                                     0x41f7fb6b14850115ull, same},
    {3182,  "mirt's last tick",                         0x75ad105cd8bc634dull, same},
    {3183,  "ibo",                                      0x86847c5687cf1aafull, same},
    {3710,  "ibo's last tick",                          0xe15659c77010946cull, same},
    {3711,  "tarnem",                                   0x9bcff759102a450eull, same},
    {4239,  "tarnem, the opening's last tick",          0xb36c70b679a7025bull, same},
    {4240,  "balls at the origin, title a 649x1 line",  0xda7dde01ef4416a9ull, same},
    {4285,  "title 349x126",                            0x0c5db895c3e42a62ull, same},
    {4299,  "title 255x166",                            0x67a56b49eef328caull, same},
    {4300,  "title 249x160",                            0x9922a3276d784d4aull, same},
    {6289,  "title's last full-size tick",              0xbda7f7aca14697b4ull, same},
    {6290,  "title 249x169",                            0x562e8f9c09541a04ull, same},
    {6349,  "title 642x3",                              0x9550ba35bae41901ull, same},
    {6350,  "lattice alone",                            0x66587a220225c497ull, same},
    {6358,  "row 1's last tick",                        0x116a4e17724d11e1ull, same},
    {6359,  "sphere towards cube, angle 755",           0x04563e67192f946full, same},
    {7418,  "angle 0, blend 254",                       0x841b2398fadf2f46ull, same},
    {7419,  "cube turning",                             0xb129b0124723f5adull, same},
    {8475,  "cube's last tick",                         0xcadfe768a7461e53ull, same},
    {8476,  "rotozoomer at zoom 0.01",                  0xdd1323d914369f25ull, same},
    {9537,  "rotozoomer, no greetings yet",             0x3602b7c09faacc81ull, same},
    {9538,  "greetings band, line at x 320",            0x3698950630b0a317ull, 0x59e524c5f37ed190ull},
    {9539,  "greetings at x 318",                       0x5a5ec67466d034c2ull, 0x5610c2ad8f9f9eb9ull},
    {10594, "row 7's last tick",                        0x0e57c13f15d6cb0full, 0x108d7e79847b0370ull},
    {10595, "turning back, zoom 3.01",                  0x186c004e36cac9a8ull, 0xa107a108270ebe30ull},
    {10679, "zoom 0.0453",                              0x131270e130639f87ull, 0xdd1323d914369f25ull},
    {10680, "tunnel, offsets 0",                        0x96850698b245c9e5ull, 0xb3e99f4c0913f724ull},
    {11700, "tunnel, offsets 513",                      0x81d9f373e4673451ull, 0xb766c6becce792d9ull},
    {12712, "tunnel, offsets 1023",                     0xc739640714c45807ull, 0x369129dc8efc2a81ull},
    {12713, "warped tunnel, phases 3178 and 1589",      0x5b9d70563443cda6ull, 0xda3a331f05700fceull},
    {14700, "greetings' last tick, at x -4960",         0x65ba8e8f12b5a019ull, 0x3aa6453031a8505dull},
    {14701, "black wipe at 0.0045",                     0x3aa6453031a8505dull, same},
    {14831, "black wipe at 0.5955",                     0x03702d99714c4325ull, same},
    {14832, "white wipe at 0 on black",                 0x03702d99714c4325ull, same},
    {15061, "white wipe at 0.5974",                     0x1198d545b4ad6b25ull, same},
    {15062, "second rotozoomer and the lenses",         0x450deb3f5b818c71ull, 0xc3ab6c8ef4c4e4a5ull},
    {15063, "lens 3 moved",                             0x284159ac84e0dd33ull, 0xc622a49555baea79ull},
    {15954, "zoom 1.00099",                             0x11091fa2d1457589ull, 0x117be188ccf29b5aull},
    {15955, "zoom clamped to 1",                        0x974b8a0a358a4c9cull, 0xedc08abbcfca57fbull},
    {16200, "no wipe yet",                              0x977a7ef961e689b4ull, 0x48b2de74dabd7304ull},
    {16201, "black wipe at 0.0031",                     0xa589f61653b435f4ull, 0x48b2de74dabd7304ull},
    {16299, "lenses' last tick",                        0xfd6bbfba73382d92ull, 0x910ab41fb5286440ull},
    {16300, "no lenses",                                0xa205a28921fa6e71ull, same},
    {16393, "main layer's last tick",                   0x03702d99714c4325ull, same},
    {16394, "black",                                    0x03702d99714c4325ull, same},
    {16954, "credits at y 280, nothing visible",        0x03702d99714c4325ull, same},
    {18000, "credits at y 48",                          0xebef8c628d2739f5ull, 0x03702d99714c4325ull},
    {20000, "credits at y -393",                        0x2883884d206ff805ull, 0x03702d99714c4325ull},
    {25099, "credits at y -1519, nothing visible",      0x03702d99714c4325ull, same},
    {25100, "after the show: black",                    0x03702d99714c4325ull, same},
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

TEST_F(GoldenFrames, MatchTheRecordedHashes) {
    for (const Golden& golden : golden_frames) {
        render_pass(*state, golden.tick);
        const uint64_t output = fnv1a_64(state->output_frame);
        const uint64_t scene = fnv1a_64(state->scene_frame);
        const uint64_t scene_column = scene == output ? same : scene;
        char actual[96];
        std::snprintf(actual, sizeof actual, "0x%016llxull, 0x%016llxull", static_cast<unsigned long long>(output),
                      static_cast<unsigned long long>(scene_column));
        EXPECT_EQ(output, golden.output) << "tick " << golden.tick << " (" << golden.what << "): now " << actual;
        EXPECT_EQ(scene_column, golden.scene) << "tick " << golden.tick << " (" << golden.what << "): now " << actual;
    }
}

TEST_F(GoldenFrames, DoNotDependOnTheTicksRenderedBefore) {
    // Every picture is a function of its tick: render in reverse and compare.
    for (auto golden = std::rbegin(golden_frames); golden != std::rend(golden_frames); ++golden) {
        render_pass(*state, golden->tick);
        EXPECT_EQ(fnv1a_64(state->output_frame), golden->output) << "tick " << golden->tick;
    }
}

}  // namespace
}  // namespace tavir
