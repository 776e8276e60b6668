// What player mode draws over the picture: where the preview, the keys' card
// and the note go at common window sizes, that the ink stays there, and that
// a present over the last one leaves nothing of it behind.
#include "platform/picture/player_overlay.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavir {
namespace {

// Width and height pairs that the first two tests loop over. Each must leave room above the band
// for a preview, because the first test asserts that one exists; a window as low as 400x120 gets
// none.
constexpr int sizes[][2] = {{960, 600}, {640, 400}, {1920, 1080}, {1280, 1024}, {1366, 768}, {3840, 2160}, {320, 200}};

// The far edges are exclusive, so a rectangle ending exactly at w or h still passes. So does a
// zero-sized one at the origin, which is why emptiness needs its own check.
bool inside(const OutputRect& inner, int w, int h) {
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.w <= w && inner.y + inner.h <= h;
}

// Rectangles that only share an edge do not meet: one with x 0 and w 10 ends at column 9, clear of
// one starting at x 10.
bool meet(const OutputRect& a, const OutputRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The two flat colours differ, so words of the preview can be told from words of the picture and
// counted.
struct Scene320 {
    std::vector<uint32_t> frame = std::vector<uint32_t>(320 * 200, 0x00336699);
    std::vector<uint32_t> preview = std::vector<uint32_t>(static_cast<size_t>(preview_width) * preview_height, 0x00C08040);
};

// The view keeps a bare pointer into scene.preview, so the scene must outlive the view and its
// preview must not be resized meanwhile.
TimelineView hovering(Ticks tick, Ticks hover, const Scene320& scene) {
    TimelineView view;
    view.tick = tick;
    view.shown = true;
    view.hover = hover;
    view.preview = scene.preview.data();
    return view;
}

TEST(PlayerOverlay, ThePreviewSitsAboveThePointerAndTheTimelineInsideTheOutput) {
    const Scene320 scene;
    for (const auto& size : sizes) {
        const Placement p = place_picture(320, 200, size[0], size[1], PictureShape::square);
        // Both ends of the track are here because there the preview is pushed sideways to stay in
        // the output; 9000 lies well between them.
        for (Ticks hover : {Ticks{0}, Ticks{9000}, Ticks{25099}, Ticks{25100}}) {
            const PlayerOverlay overlay = player_overlay(size[0], size[1], p, hovering(100, hover, scene));
            const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " at " + std::to_string(hover);
            ASSERT_TRUE(overlay.band) << where;
            ASSERT_FALSE(overlay.preview.empty()) << where;
            EXPECT_TRUE(inside(overlay.preview, size[0], size[1])) << where;
            EXPECT_LE(overlay.preview.y + overlay.preview.h, overlay.band->y) << where;
            EXPECT_GE(overlay.preview.w, preview_width) << where;
            // Centred over the pointer's column unless the output's edge is nearer.
            const int column = timeline_track(*overlay.band).x_at(hover);
            const int centre = overlay.preview.x + overlay.preview.w / 2;
            // Within 4 scaled pixels of either side counts as pushed, and centring is then not
            // checked. At scale 2 in a 960-wide output, that is a left edge up to 8 or a right
            // edge from 952.
            const bool at_edge = overlay.preview.x <= 4 * overlay.scale ||
                                 overlay.preview.x + overlay.preview.w >= size[0] - 4 * overlay.scale;
            if (!at_edge) {
                EXPECT_NEAR(centre, column, 1) << where;
            }
        }
    }
    // No room above the band: no preview.
    const Placement tiny = place_picture(320, 200, 400, 120, PictureShape::square);
    EXPECT_TRUE(player_overlay(400, 120, tiny, hovering(100, 9000, scene)).preview.empty());
}

TEST(PlayerOverlay, TheCardAndTheNoteFitTheOutputAndTheCardTakesTheTimelinesPlace) {
    for (const auto& size : sizes) {
        const Placement p = place_picture(320, 200, size[0], size[1], PictureShape::square);
        TimelineView view;
        view.shown = true;
        view.help = true;
        view.note = "saved tavir-5826.png";
        const PlayerOverlay overlay = player_overlay(size[0], size[1], p, view);
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        EXPECT_FALSE(overlay.band) << where;
        // Of the sizes listed, only 320x200 skips the fit checks; the missing band is still
        // required there.
        if (size[0] >= 640) {
            EXPECT_TRUE(inside(overlay.help, size[0], size[1])) << where;
            EXPECT_TRUE(inside(overlay.note, size[0], size[1])) << where;
        }
        // At the default window and larger, as large as the timeline's text.
        if (size[0] >= 960 && size[1] >= 600) {
            EXPECT_EQ(overlay.help_scale, overlay.scale) << where;
        }
        // Only the card is turned off. The note stays, so the same view now gives a note and a
        // band, which must not overlap at any listed size.
        view.help = false;
        const PlayerOverlay with_timeline = player_overlay(size[0], size[1], p, view);
        ASSERT_TRUE(with_timeline.band);
        EXPECT_FALSE(meet(with_timeline.note, with_timeline.band->rect())) << where;
        EXPECT_TRUE(with_timeline.help.empty());
    }
}

TEST(PlayerOverlay, ALongNoteIsShortenedToTheOutput) {
    TimelineView view;
    // One byte a letter, so comparing size() below compares the number of letters.
    view.note = std::string(200, 'w');
    const Placement p = place_picture(320, 200, 960, 600, PictureShape::square);
    const PlayerOverlay overlay = player_overlay(960, 600, p, view);
    EXPECT_TRUE(inside(overlay.note, 960, 600));
    EXPECT_LT(overlay.note_text.size(), view.note.size());
    EXPECT_EQ(overlay.note_text.back(), '.');
}

TEST(PlayerOverlay, OnlyWhatAViewAsksForIsDrawn) {
    TimelineView view;
    EXPECT_FALSE(shows_overlay(view));
    view.hover = 100;  // a pointer on a hidden timeline shows nothing
    EXPECT_FALSE(shows_overlay(view));
    // Each round sets exactly one of the three fields, proving that each is enough alone: 0 the
    // timeline, 1 the card, 2 the note.
    for (int which = 0; which < 3; ++which) {
        TimelineView one;
        one.shown = which == 0;
        one.help = which == 1;
        one.note = which == 2 ? "muted" : "";
        EXPECT_TRUE(shows_overlay(one)) << which;
    }
}

// The output as draw_picture_and_timeline leaves it, over a target that held
// fill before.
std::vector<uint32_t> presented(const Scene320& scene, int w, int h, const TimelineView* view, uint32_t fill,
                                std::vector<uint32_t> target = {}) {
    // A target passed in keeps its old pixels, and fill is then ignored.
    if (target.empty()) target.assign(static_cast<size_t>(w) * h, fill);
    PictureScaler scaler;
    const Placement p = place_picture(320, 200, w, h, PictureShape::square);
    draw_picture_and_timeline(scaler, scene.frame.data(), 320, 200, target.data(), w, h, w, p, view);
    return target;
}

TEST(PlayerOverlay, InkStaysInsideItsBoundsAndThePreviewIsTheFrameGiven) {
    const Scene320 scene;
    for (const auto& size : {std::array{960, 600}, std::array{1920, 1080}}) {
        const int w = size[0], h = size[1];
        const TimelineView view = hovering(5826, 12550, scene);
        // A null view gives the picture without any overlay, the baseline for each pixel outside
        // the bounds.
        const std::vector<uint32_t> plain = presented(scene, w, h, nullptr, 0);
        const std::vector<uint32_t> over = presented(scene, w, h, &view, 0);
        const PlayerOverlay overlay = player_overlay(w, h, place_picture(320, 200, w, h, PictureShape::square), view);
        const OutputRect bounds = overlay.bounds();
        int preview_words = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (!bounds.contains(x, y)) {
                    // The mask ignores the top byte of the overlaid output. The plain word is not
                    // masked, so its own top byte has to be 0.
                    ASSERT_EQ(over[i] & 0xFFFFFF, plain[i]) << w << ": " << x << "," << y;
                }
                if ((over[i] & 0xFFFFFF) == 0xC08040 && overlay.preview.contains(x, y)) ++preview_words;
            }
        }
        // The preview is drawn at a whole magnification, so each of its pixels becomes a k by k
        // block: at k 2, four output words each.
        const int k = overlay.preview.w >= 2 * preview_width ? 2 : 1;
        // An exact count, so ink covering part of the preview or blending with its colour fails
        // it.
        EXPECT_EQ(preview_words, preview_width * preview_height * k * k) << w;
    }
}

// A preview that moved leaves nothing where it was, in the bars beside the
// picture too, so the window shows what a fresh target would.
TEST(PlayerOverlay, APresentOverTheLastLeavesNothingOfIt) {
    const Scene320 scene;
    // The picture is 5x here, 1600x1000, which leaves bars 160 columns wide on each side and 40
    // rows high above and below.
    const int w = 1920, h = 1080;
    const TimelineView left = hovering(100, 0, scene);
    const TimelineView right = hovering(100, 25000, scene);
    const std::vector<uint32_t> before = presented(scene, w, h, &left, 0);
    // Draws onto a copy of the first present, so before itself stays unchanged.
    const std::vector<uint32_t> after = presented(scene, w, h, &right, 0, before);
    const std::vector<uint32_t> fresh = presented(scene, w, h, &right, 0);
    // Whole words are compared, top byte included.
    EXPECT_EQ(after, fresh);
}

}  // namespace
}  // namespace tavir
