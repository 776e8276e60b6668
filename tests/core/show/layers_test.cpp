/*
 * Pins the show's scripts tick by tick, first as lists of drawing calls and then as pixels. In the
 * first part record() runs a script against a painter that only writes its calls down, and the
 * list is compared, in order, with calls built by helpers such as stars() and lattice(). Both
 * sides take their buffers from one shared image set, because buffers are compared by address. In
 * the second part the Layers fixture runs the real drawing functions: the opening and main layers
 * draw into a scene, and the overlay draws on a copy of it while reading the original.
 */
#include "core/show/layers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/show/script.hpp"
#include "core/assets/assets.hpp"
#include "core/effects/ball_lattice.hpp"
#include "core/effects/lens.hpp"
#include "core/effects/tunnel.hpp"
#include "core/raster/dot_grid.hpp"

namespace tavir {
namespace {

// One call a row made: the operation, its numbers (ints and floats widen to
// double exactly), the buffers it named and the text it drew.
struct Call {
    // The defaults let a call without numbers, buffers or text be written as just {"logo"}; a
    // field left out is then empty on both sides of a comparison.
    Call(std::string operation_, std::vector<double> numbers_ = {}, std::vector<const void*> objects_ = {},
         std::string text_ = {})
        : operation(std::move(operation_)), numbers(std::move(numbers_)), objects(std::move(objects_)),
          text(std::move(text_)) {}

    std::string operation;
    std::vector<double> numbers;
    std::vector<const void*> objects;
    std::string text;

    // Compares numbers exactly, with no tolerance, and buffers by address, not content. A recorded
    // float therefore matches only an expected value that was also rounded to float before it
    // widened, hence literals such as 3.0085843f in the tables.
    bool operator==(const Call&) const = default;
};

// Found by GoogleTest through the namespace, so a failed comparison prints readable calls instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.operation << "(";
    if (!call.text.empty()) out << '"' << call.text << "\" ";
    for (double number : call.numbers) out << number << " ";
    for (const void* object : call.objects) out << object << " ";
    return out << ")";
}

class RecordingPainter final : public Painter {
public:
    std::vector<Call> calls;

    // The double() casts around integers are required here and below: inside braces, int32_t to
    // double counts as narrowing and does not compile. Floats widen without a cast.
    void starfield(int32_t ticks) override { calls.push_back({"starfield", {double(ticks)}}); }
    void logo() override { calls.push_back({"logo"}); }
    // The text is copied into a std::string, so names compare by their characters and not by the
    // pointer the script passed.
    void wave_text(const char* text, int32_t x, int32_t y, float phase, float amplitude) override {
        calls.push_back({"wave_text", {double(x), double(y), phase, amplitude}, {}, text});
    }
    void ball_lattice(int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                      const PointSet& to_points) override {
        calls.push_back({"ball_lattice", {double(angle), offset.x, offset.y, offset.z, double(blend)},
                         {&from_points, &to_points}});
    }
    void scaled_image(const uint32_t* image, int32_t cx, int32_t cy, int32_t src_w, int32_t src_h, int32_t dst_w,
                      int32_t dst_h) override {
        calls.push_back({"scaled_image",
                         {double(cx), double(cy), double(src_w), double(src_h), double(dst_w), double(dst_h)},
                         {image}});
    }
    void rotozoom(const Texture64& texture, int32_t angle_index, float zoom) override {
        calls.push_back({"rotozoom", {double(angle_index), zoom}, {&texture}});
    }
    void tunnel(const Texture64& texture, int32_t u_offset, int32_t v_offset) override {
        calls.push_back({"tunnel", {double(u_offset), double(v_offset)}, {&texture}});
    }
    void warped_tunnel(const Texture64& texture, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b,
                       int32_t u_offset, int32_t v_offset) override {
        calls.push_back({"warped_tunnel",
                         {amp_x, amp_y, double(phase_a), double(phase_b), double(u_offset), double(v_offset)},
                         {&texture}});
    }
    // A double holds any 32-bit colour exactly, so two different colours can't compare equal.
    void dot_grid(float progress, uint32_t colour) override {
        calls.push_back({"dot_grid", {progress, double(colour)}});
    }
    void lens(int32_t cx, int32_t cy) override { calls.push_back({"lens", {double(cx), double(cy)}}); }
    void credits(const TitlePicture& title_picture, int32_t y) override {
        calls.push_back({"credits", {double(y)}, {&title_picture}});
    }
};

// Only the buffers' addresses matter to the recorder.
const ShowImages& images() {
    // Built on the first call and kept until the program ends, so the addresses a script records
    // and those the expected calls name stay the same across all tests.
    static const auto shared = std::make_unique<ShowImages>();
    return *shared;
}

// Each call gets a new painter, so the list holds the calls of this one tick, in the order the
// script made them.
std::vector<Call> record(std::span<const ScriptRow> script, int32_t t) {
    RecordingPainter painter;
    ScriptContext context{painter, &images()};
    run_script(script, context, t);
    return painter.calls;
}

// Expected calls, spelled like the script.
Call stars(int32_t t) { return {"starfield", {double(t)}}; }
Call logo() { return {"logo"}; }
// The phase is the tick itself, passed through float because the painter receives it as one. The
// row 93 and the amplitude 20 are the same for all four names; only x differs.
Call name(const char* text, int32_t x, int32_t t) {
    return {"wave_text", {double(x), 93, double(float(t)), 20}, {}, text};
}
Call lattice(int32_t angle, int32_t blend, const PointSet& from, const PointSet& to) {
    return {"ball_lattice", {double(angle), 0, 0, 300, double(blend)}, {&from, &to}};
}
// Centre and source size are fixed; only the drawn size changes from tick to tick.
Call title(int32_t w, int32_t h) {
    return {"scaled_image", {160, 100, 249, 160, double(w), double(h)}, {images().title_picture.data()}};
}
Call roto(const Texture64& texture, int32_t angle, float zoom) { return {"rotozoom", {double(angle), zoom}, {&texture}}; }
Call warped_tunnel(int32_t phase_a, int32_t phase_b, int32_t u, int32_t v) {
    return {"warped_tunnel", {40, 30, double(phase_a), double(phase_b), double(u), double(v)}, {&images().texture_b}};
}
Call tunnel(const Texture64& texture, int32_t u, int32_t v) {
    return {"tunnel", {double(u), double(v)}, {&texture}};
}
Call wipe(float progress, uint32_t colour) { return {"dot_grid", {progress, double(colour)}}; }
Call lens(int32_t cx, int32_t cy) { return {"lens", {double(cx), double(cy)}}; }
// The text is read up to its terminating zero, so greetings_text must stay zero-terminated.
Call greetings(int32_t x, int32_t t) {
    return {"wave_text", {double(x), 173, double(float(t)), 12}, {}, greetings_text.data()};
}
Call credits(int32_t y) { return {"credits", {double(y)}, {&images().title_picture}}; }

// One table row; an empty list means that the script must draw nothing at that tick.
struct Expected {
    int32_t tick;
    std::vector<Call> calls;
};

TEST(OpeningScript, RowsAtTheirWindowEdges) {
    // Rows come in pairs around a change: 2111 is the logo's last tick and 2112 the first of
    // "vosk". The logo starts one tick after the stars, so tick 0 has a single call.
    const std::vector<Expected> table = {
        {-1, {}},
        {0, {stars(0)}},
        {1, {stars(1), logo()}},
        {2111, {stars(2111), logo()}},
        {2112, {stars(2112), name("vosk", 138, 2112)}},
        {2649, {stars(2649), name("vosk", 138, 2649)}},
        {2650, {stars(2650), name("mirt", 138, 2650)}},
        {3182, {stars(3182), name("mirt", 138, 3182)}},
        {3183, {stars(3183), name("ibo", 143, 3183)}},
        {3710, {stars(3710), name("ibo", 143, 3710)}},
        {3711, {stars(3711), name("tarnem", 127, 3711)}},
        {4239, {stars(4239), name("tarnem", 127, 4239)}},
        {4240, {}},
    };
    for (const Expected& row : table) {
        EXPECT_EQ(record(opening_script(), row.tick), row.calls) << "tick " << row.tick;
    }
}

TEST(OpeningScript, ExactlyOneNameOrTheLogoAfterTickZero) {
    for (int32_t t = 1; t <= 4239; ++t) {
        const std::vector<Call> calls = record(opening_script(), t);
        // Has to be an ASSERT: it ends the test before the lines below index a list that is too
        // short.
        ASSERT_EQ(calls.size(), 2u) << "tick " << t;
        EXPECT_EQ(calls[0], stars(t));
        EXPECT_NE(calls[1].operation, "starfield");
    }
}

// A lattice stage starts at blend 0 from the point set the stage before was heading for: tick 6358
// is at 254 from origin to sphere, tick 6359 at 0 from sphere to cube. The shape therefore goes on
// without a jump.
TEST(MainScript, RowsAtTheirWindowEdges) {
    const Texture64& a = images().texture_a;
    const Texture64& b = images().texture_b;
    // References, not copies: a copied point set would have another address and no lattice row
    // would match.
    const PointSet& origin = lattice_origin();
    const PointSet& sphere = lattice_sphere();
    const PointSet& cube = lattice_cube();
    // The values can be worked out by hand. The title's width at 4299 is 649 - 400/60 * 59 =
    // 255.67, cut to 255. The warped tunnel's phases equal the tick divided by 4 and by 8, so
    // 12713 gives 3178 and 1589. The wipe at 14701 already stands at 0.6/132 = 0.00454..., since
    // its ramp counts from 14700, one tick before it is first drawn.
    const std::vector<Expected> table = {
        {4239, {}},
        {4240, {lattice(0, 0, origin, sphere), title(649, 1)}},
        {4241, {lattice(0, 0, origin, sphere), title(642, 3)}},
        // The one tick where the height would differ had it passed through a float (127).
        {4285, {lattice(16, 5, origin, sphere), title(349, 126)}},
        {4299, {lattice(21, 7, origin, sphere), title(255, 166)}},
        {4300, {lattice(21, 7, origin, sphere), title(249, 160)}},
        {6289, {lattice(730, 246, origin, sphere), title(249, 160)}},
        {6290, {lattice(730, 246, origin, sphere), title(249, 169)}},
        {6349, {lattice(751, 253, origin, sphere), title(642, 3)}},
        {6350, {lattice(751, 253, origin, sphere)}},
        {6358, {lattice(754, 254, origin, sphere)}},
        {6359, {lattice(755, 0, sphere, cube)}},
        {7418, {lattice(0, 254, sphere, cube)}},
        {7419, {lattice(0, 0, cube, cube)}},
        {8475, {lattice(254, 254, cube, cube)}},
        {8476, {roto(a, 0, 0.01f)}},
        {10594, {roto(a, 1279, 3.0085843f)}},
        {10595, {roto(a, 1280, 3.01f)}},
        {10679, {roto(a, 1027, 0.045294117f)}},
        {10680, {tunnel(b, 0, 0)}},
        {11700, {tunnel(b, 513, 513)}},
        {12712, {tunnel(b, 1023, 1023)}},
        {12713, {warped_tunnel(3178, 1589, 0, 0)}},
        {14700, {warped_tunnel(3675, 1837, 960, 960)}},
        {14701, {warped_tunnel(3675, 1837, 960, 960), wipe(0.0045454544f, wipe_black)}},
        {14831, {warped_tunnel(3707, 1853, 1023, 1023), wipe(0.5954546f, wipe_black)}},
        {14832, {wipe(0.0f, wipe_white)}},
        {15061, {wipe(0.5973913f, wipe_white)}},
        {15062, {roto(b, 1280, 3.01f)}},
        {15954, {roto(b, 1108, 1.000991f)}},
        {15955, {roto(b, 1108, 1.0f)}},
        {16200, {roto(b, 1061, 1.0f)}},
        {16201, {roto(b, 1061, 1.0f), wipe(0.0030927835f, wipe_black)}},
        {16393, {roto(b, 1024, 1.0f), wipe(0.5969072f, wipe_black)}},
        {16394, {}},
    };
    for (const Expected& row : table) {
        EXPECT_EQ(record(main_script(), row.tick), row.calls) << "tick " << row.tick;
    }
}

// With a fall of 3 over 1332 ticks from 3.01, tick 15954 gives 1.00099 and tick 15955 would give
// 0.99874, which is held at 1.
TEST(MainScript, TheSecondRotozoomerClampsOnlyOnceTheRampFallsBelowOne) {
    // The ramp crosses 1.0 between 15954 and 15955; from then on the zoom holds.
    float last_zoom = 4.0f;
    for (int32_t t = 15062; t <= 16393; ++t) {
        const std::vector<Call> calls = record(main_script(), t);
        // Number 1 is the zoom, after the angle. It was widened from a float, so the cast back
        // loses nothing, and at() throws instead of reading past the end if the row is missing.
        const float zoom = static_cast<float>(calls.at(0).numbers.at(1));
        EXPECT_GE(zoom, 1.0f) << "tick " << t;
        EXPECT_LE(zoom, last_zoom) << "tick " << t;
        if (t >= 15955) {
            EXPECT_EQ(zoom, 1.0f) << "tick " << t;
        }
        last_zoom = zoom;
    }
}

TEST(OverlayScript, RowsAtTheirWindowEdges) {
    // The greetings end at 14700, just before the main script's first wipe, and the lenses start
    // at 15062 together with the second rotozoomer. Their x at 12000 is 320 - 5280/5162 * 2462 =
    // -2198.28, cut to -2198. The three lenses must also come in this order.
    const std::vector<Expected> table = {
        {9537, {}},
        {9538, {greetings(320, 9538)}},
        {9539, {greetings(318, 9539)}},
        {12000, {greetings(-2198, 12000)}},
        {14700, {greetings(-4960, 14700)}},
        {14701, {}},
        {15061, {}},
        {15062, {lens(75, 133), lens(196, 101), lens(65, 128)}},
        {15063, {lens(75, 133), lens(196, 101), lens(66, 127)}},
        {15700, {lens(152, 132), lens(45, 100), lens(171, 128)}},
        {16299, {lens(242, 116), lens(253, 96), lens(165, 140)}},
        {16300, {}},
        {16953, {}},
        {16954, {credits(280)}},
        {16955, {credits(279)}},
        {20000, {credits(-393)}},
        {25099, {credits(-1519)}},
        {25100, {}},
    };
    for (const Expected& row : table) {
        EXPECT_EQ(record(overlay_script(), row.tick), row.calls) << "tick " << row.tick;
    }
}

TEST(OverlayScript, NamedArgumentsAtTheirEdges) {
    // Calls the position functions directly, so a failure here points to the formula and not to a
    // row's window.
    EXPECT_EQ(greetings_x(9538), 320);
    EXPECT_EQ(greetings_x(9539), 318);  // 318.977... truncated
    EXPECT_EQ(greetings_x(14700), -4960);
    EXPECT_EQ(credits_y(16954), 280);
    EXPECT_EQ(credits_y(25099), -1519);  // -1519.779... truncated toward zero, not down
}

TEST(OverlayScript, LensesStayInsideTheFrameOverTheirWindow) {
    // The centres' path spans exactly columns 40..279 and rows 40..146, so each
    // 64x64 footprint keeps at least 8 pixels inside the frame's edges; a change
    // to the path's formulas shows here first.
    for (int32_t t = 15062; t <= 16299; ++t) {
        for (const LensCentre& centre : lens_centres(t)) {
            EXPECT_GE(centre.cx, 40) << "tick " << t;
            EXPECT_LE(centre.cx, 279) << "tick " << t;
            EXPECT_GE(centre.cy, 40) << "tick " << t;
            EXPECT_LE(centre.cy, 146) << "tick " << t;
        }
    }
}

TEST(Scripts, NothingOutsideTheShow) {
    // The extreme values check that windows still reject a tick whose distance from a start tick
    // would not fit in 32 bits.
    std::vector<int32_t> ticks = {std::numeric_limits<int32_t>::min(), -1000000, -4240, -2, -1, 25100, 25101,
                                  26000, 100000, std::numeric_limits<int32_t>::max()};
    // Steps of 7 reach 25996; 26000 itself is in the list above.
    for (int32_t t = 25100; t <= 26000; t += 7) ticks.push_back(t);
    for (int32_t t : ticks) {
        EXPECT_TRUE(record(opening_script(), t).empty()) << "tick " << t;
        EXPECT_TRUE(record(main_script(), t).empty()) << "tick " << t;
        EXPECT_TRUE(record(overlay_script(), t).empty()) << "tick " << t;
    }
}

TEST(Scripts, TheMainLayerIsIdleBetweenItsLastWipeAndTheEnd) {
    // The overlay script is left out because the credits run during this stretch.
    for (int32_t t = 16394; t <= 25099; t += 13) {
        EXPECT_TRUE(record(opening_script(), t).empty()) << "tick " << t;
        EXPECT_TRUE(record(main_script(), t).empty()) << "tick " << t;
    }
}

// From here on the real painter: the layers through their drawing routines.

struct Frames {
    Frame scene;
    Frame output;
};

// Multiplying by an odd number modulo 2^32 maps different indices to different words, and the XOR
// keeps them different. A pixel moved from elsewhere in the frame therefore always shows.
void fill_pattern(Frame& frame, uint32_t seed) {
    for (int i = 0; i < frame_pixels; ++i) frame.pixels[i] = (static_cast<uint32_t>(i) * 2654435761u) ^ seed;
}

// The ShowState is built once and shared by the tests of this fixture, while each test gets its
// own pair of frames.
class Layers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        state = std::make_unique<ShowState>();
        // Points into state, so it is valid only as long as state is not replaced.
        shown = &state->images;
    }
    static inline std::unique_ptr<ShowState> state;
    static inline const ShowImages* shown;
    std::unique_ptr<Frames> frames = std::make_unique<Frames>();
};

TEST_F(Layers, DrawNothingOutsideTheirWindows) {
    const int32_t idle_ticks[] = {std::numeric_limits<int32_t>::min(), -1, 25100, 25101, 26000};
    for (int32_t t : idle_ticks) {
        // A pattern instead of a cleared frame, so that even a layer painting black would be
        // noticed.
        fill_pattern(frames->scene, 0x12345678u);
        const Frame before = frames->scene;
        draw_opening_layer(frames->scene, t);
        draw_main_layer(frames->scene, *shown, t);
        EXPECT_EQ(frames->scene.pixels, before.pixels) << "tick " << t;
        frames->output = frames->scene;
        draw_overlay_layer(frames->output, frames->scene, *shown, t);
        EXPECT_EQ(frames->output.pixels, before.pixels) << "tick " << t;
    }
}

TEST_F(Layers, TheWarpedTunnelDrawsFromTheWarpOfItsOwnTick) {
    // Another tick's warp first: the row must rewrite all of the work texture.
    draw_main_layer(frames->scene, *shown, 14000);
    // Clears what tick 14000 drew, so that only its leftovers in the work texture could still
    // spoil the comparison.
    frames->scene.pixels.fill(0);
    draw_main_layer(frames->scene, *shown, 12713);

    auto expected_texture = std::make_unique<Texture64>();
    // Builds the reference apart from the layer, with the phases of tick 12713, where both tunnel
    // offsets are still 0.
    warp_texture(*expected_texture, shown->texture_b, 40.0f, 30.0f, 3178, 1589);
    frames->output.pixels.fill(0);
    draw_tunnel(frames->output, *expected_texture, 0, 0);
    EXPECT_EQ(frames->scene.pixels, frames->output.pixels);
}

TEST_F(Layers, LensesReadTheSceneAndWriteTheOutput) {
    fill_pattern(frames->scene, 0x00A0B0C0u);
    frames->output = frames->scene;
    draw_overlay_layer(frames->output, frames->scene, *shown, 15062);

    auto expected = std::make_unique<Frame>(frames->scene);
    // Each lens reads the untouched scene. The first and third centres are only 10 columns and 5
    // rows apart, so their footprints overlap, and reading the output instead would bend the
    // shared pixels twice.
    draw_lens(*expected, frames->scene, 75, 133);
    draw_lens(*expected, frames->scene, 196, 101);
    draw_lens(*expected, frames->scene, 65, 128);
    EXPECT_EQ(frames->output.pixels, expected->pixels);
}

}  // namespace
}  // namespace tavir
