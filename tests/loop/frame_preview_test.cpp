// The timeline's preview: a frame halved by 2 x 2 means, drawn by a state of
// its own, so previews leave the show's frames exact.
#include "loop/frame_preview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"

namespace tavir {
namespace {

TEST(FramePreview, EachWordIsTheMeanOfItsBlockChannelByChannel) {
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0xFF000000);
    struct Case {
        int x, y;  // the preview's word
        uint32_t block[4];  // top left, top right, bottom left, bottom right
        uint32_t mean;
    };
    const Case cases[] = {
        {0, 0, {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000}, 0x00FF0000},
        // Rounded down per channel; the fourth byte goes.
        {1, 0, {0x00010203, 0x00000000, 0x00000000, 0x00000001}, 0x00000001},
        {159, 99, {0x00FFFFFF, 0x00000000, 0x00FFFFFF, 0x00000000}, 0x007F7F7F},
        {80, 50, {0xFF102030, 0x00203040, 0x00304050, 0x00405060}, 0x00283848},
    };
    for (const Case& c : cases) {
        frame->at(2 * c.x, 2 * c.y) = c.block[0];
        frame->at(2 * c.x + 1, 2 * c.y) = c.block[1];
        frame->at(2 * c.x, 2 * c.y + 1) = c.block[2];
        frame->at(2 * c.x + 1, 2 * c.y + 1) = c.block[3];
    }
    PreviewPixels preview{};
    halve_frame(*frame, preview);
    for (const Case& c : cases) EXPECT_EQ(preview[c.y * preview_width + c.x], c.mean) << c.x << "," << c.y;
    EXPECT_EQ(preview[2], 0u) << "a black block";
}

TEST(FramePreview, IsTheFrameAtItsTickWhateverWasDrawnBefore) {
    auto state = std::make_unique<ShowState>();
    FramePreview preview;
    // Lenses, the balls, the rotozoomer, the credits; and back.
    for (Ticks tick : {Ticks{16265}, Ticks{5500}, Ticks{9500}, Ticks{20000}, Ticks{16265}}) {
        render_pass(*state, static_cast<int32_t>(tick));
        PreviewPixels expected{};
        halve_frame(state->output_frame(), expected);
        const uint32_t* drawn = preview.at(tick);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), drawn)) << tick;
        EXPECT_EQ(preview.at(tick), drawn) << "the same tick is kept";
    }
}

}  // namespace
}  // namespace tavir
