#include "core/effects/ball_lattice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "recorded/lattice_work.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

constexpr Point3 show_offset{0.0f, 0.0f, 300.0f};

class LatticeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        build_lattice_grid();
        build_lattice_targets();
    }

    // The frames start from a word no routine writes, fourth byte included.
    static std::unique_ptr<Frame> filled_frame() {
        auto frame = std::make_unique<Frame>();
        frame->pixels.fill(0x5A123456);
        return frame;
    }

    // Draws and returns a copy of what the draw left in lattice_work.
    static PointSet draw(int32_t angle, int32_t blend, const PointSet& from, const PointSet& to) {
        auto frame = filled_frame();
        draw_ball_lattice(*frame, angle, show_offset, blend, from, to);
        return lattice_work();
    }
};

void expect_same_points(const PointSet& a, const PointSet& b) {
    for (int n = 0; n < lattice_points; ++n) {
        ASSERT_TRUE(a[n].x == b[n].x && a[n].y == b[n].y && a[n].z == b[n].z) << "point " << n;
    }
}

void expect_same_frames(const Frame& a, const Frame& b) {
    for (int i = 0; i < frame_pixels; ++i) {
        ASSERT_EQ(a.pixels[i], b.pixels[i]) << "pixel " << i % frame_width << "," << i / frame_width;
    }
}

bool sprite_blank(const std::array<uint8_t, 19 * 19 * 3>& sprite) {
    return std::all_of(sprite.begin(), sprite.end(), [](uint8_t byte) { return byte == 0; });
}

PointSet all_at(Point3 p) {
    PointSet set;
    set.fill(p);
    return set;
}

TEST_F(LatticeTest, CubeIsAGridWithXFastest) {
    struct Case {
        int n;
        Point3 p;
    };
    const Case cases[] = {
        {0, {-60, -60, -60}}, {1, {-30, -60, -60}}, {5, {-60, -30, -60}},
        {25, {-60, -60, -30}}, {62, {0, 0, 0}}, {124, {60, 60, 60}},
    };
    for (const Case& c : cases) {
        const Point3& p = lattice_cube()[c.n];
        EXPECT_TRUE(p.x == c.p.x && p.y == c.p.y && p.z == c.p.z) << "point " << c.n;
    }
}

TEST_F(LatticeTest, SpherePoints) {
    struct Case {
        int n;
        Point3 p;
    };
    // Points 5 and 25 are about (37.714, 0, -113.919) and (37.714, 113.919, 0).
    const Case cases[] = {
        {0, {120.0f, 0.0f, 0.0f}},
        {5, {0x1.2db67ep+5f, 0.0f, -0x1.c7ad8ap+6f}},
        {25, {0x1.2db67ep+5f, 0x1.c7ad8ap+6f, 0.0f}},
        {31, {0x1.7b4b5ep+3f, 0x1.1e6cbep+5f, -0x1.c7ad8ap+6f}},
        {124, {0x1.3e2f0ep+3f, -0x1.08a4eap+5f, 0x1.cbaefep+6f}},
    };
    for (const Case& c : cases) {
        const Point3& p = lattice_sphere()[c.n];
        EXPECT_EQ(p.x, c.p.x) << "point " << c.n;
        EXPECT_EQ(p.y, c.p.y) << "point " << c.n;
        EXPECT_EQ(p.z, c.p.z) << "point " << c.n;
    }
    EXPECT_NEAR(lattice_sphere()[5].x, 37.714, 1e-3);
    EXPECT_NEAR(lattice_sphere()[5].z, -113.919, 1e-3);
}

TEST_F(LatticeTest, SphereHoldsEachPositionFiveTimes) {
    for (int n = 0; n < lattice_points; ++n) {
        const Point3& first = lattice_sphere()[n - n % 5];
        const Point3& p = lattice_sphere()[n];
        EXPECT_TRUE(p.x == first.x && p.y == first.y && p.z == first.z) << "point " << n;
    }
}

// The draw blends into its own work table: the sets it reads, the origin among
// them, stay as built through every kind of blend the show draws.
TEST_F(LatticeTest, DrawingLeavesThePointSetsAsBuilt) {
    const PointSet origin = lattice_origin();
    const PointSet sphere = lattice_sphere();
    const PointSet cube = lattice_cube();
    draw(377, 128, lattice_origin(), lattice_sphere());
    draw(400, 128, lattice_sphere(), lattice_cube());
    draw(-3000, -1, lattice_cube(), lattice_sphere());
    draw(127, 255, lattice_cube(), lattice_origin());
    expect_same_points(lattice_origin(), all_at({0.0f, 0.0f, 0.0f}));
    expect_same_points(lattice_origin(), origin);
    expect_same_points(lattice_sphere(), sphere);
    expect_same_points(lattice_cube(), cube);
}

// Work tables of the show's kinds of blend, hashed (FNV-1a over the bytes of x,
// y, z of each entry in order) as tests/data/lattice_work.txt records them. The
// first values came from an independent evaluation of blend, turn, projection
// and sort.
TEST_F(LatticeTest, WorkTablesOfTheShowToTheBit) {
    struct Case {
        const char* what;
        int32_t angle;
        int32_t blend;
        const PointSet& from;
        const PointSet& to;
    };
    const Case cases[] = {
        {"origin to sphere", 377, 128, lattice_origin(), lattice_sphere()},
        {"sphere to cube", 400, 128, lattice_sphere(), lattice_cube()},
        {"cube turning", 127, 127, lattice_cube(), lattice_cube()},
        {"negative angle and blend", -3000, -1, lattice_cube(), lattice_sphere()},
    };
    const std::vector<testing::RecordedRow> rows = testing::read_rows(testing::recorded::lattice_work, 1);
    static_assert(sizeof(Point3) == 3 * sizeof(float), "the hash walks x, y, z with nothing between");
    std::vector<testing::RecordedRow> table;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const PointSet work = draw(c.angle, c.blend, c.from, c.to);
        const std::string hash = testing::hash_word(testing::fnv1a_64(work.data(), sizeof work));
        table.push_back({{hash}, c.what});
        if (testing::printing_hashes()) continue;
        ASSERT_LT(i, rows.size()) << "no row for " << c.what;
        EXPECT_EQ(rows[i].note, c.what) << "row " << i;
        EXPECT_EQ(hash, rows[i].words.at(0)) << c.what;
    }
    if (testing::printing_hashes()) testing::print_table(testing::recorded::lattice_work, table);
}

TEST_F(LatticeTest, OnlyTheLowEightBitsOfTheBlendCount) {
    const PointSet& from = lattice_cube();
    const PointSet& to = lattice_sphere();
    expect_same_points(draw(300, 256, from, to), draw(300, 0, from, to));
    expect_same_points(draw(300, -1, from, to), draw(300, 255, from, to));
    expect_same_points(draw(300, 0x7FFFFF80, from, to), draw(300, 128, from, to));
}

TEST_F(LatticeTest, BlendEndsAreTheTwoSets) {
    expect_same_points(draw(90, 0, lattice_cube(), lattice_sphere()), draw(90, 0, lattice_cube(), lattice_cube()));
    const PointSet near_sphere = draw(90, 255, lattice_cube(), lattice_sphere());
    const PointSet sphere = draw(90, 0, lattice_sphere(), lattice_sphere());
    for (int n = 0; n < lattice_points; ++n) {
        EXPECT_NEAR(near_sphere[n].x, sphere[n].x, 1e-3) << "point " << n;
        EXPECT_NEAR(near_sphere[n].y, sphere[n].y, 1e-3) << "point " << n;
        EXPECT_NEAR(near_sphere[n].z, sphere[n].z, 1e-3) << "point " << n;
    }
}

TEST_F(LatticeTest, BlendOfOneSetWithItselfHasNoEffect) {
    expect_same_points(draw(200, 17, lattice_cube(), lattice_cube()), draw(200, 230, lattice_cube(), lattice_cube()));
}

// At angle 0 the turn is about y only, so depth depends on z alone and screen
// y grows with y: equal depths must leave the sort in index order.
TEST_F(LatticeTest, SortIsFarthestFirstAndStable) {
    PointSet set;
    for (int n = 0; n < lattice_points; ++n) {
        set[n] = {0.0f, static_cast<float>(n - 62), static_cast<float>((n * 3) % 5 * 20 - 40)};
    }
    const PointSet work = draw(0, 0, set, set);
    int equal_neighbours = 0;
    for (int n = 0; n + 1 < lattice_points; ++n) {
        ASSERT_GE(work[n].z, work[n + 1].z) << "entry " << n;
        if (work[n].z == work[n + 1].z) {
            ++equal_neighbours;
            EXPECT_LT(work[n].y, work[n + 1].y) << "entry " << n;
        }
    }
    EXPECT_EQ(equal_neighbours, 120);
}

// A NaN depth compares false both ways, so the farthest-first passes never
// move an entry across it: each stretch between NaNs is sorted on its own and
// the NaNs stay where they are.
TEST_F(LatticeTest, NaNDepthsAreWallsTheSortDoesNotCross) {
    PointSet set;
    for (int n = 0; n < lattice_points; ++n) set[n] = {0.0f, static_cast<float>(n - 62), static_cast<float>(n) - 62.0f};
    // Depth is monotonic in the index, so the plain sort is the index order
    // or its reverse: the reverse when entry 0 does not come first.
    const PointSet plain = draw(0, 0, set, set);
    PointSet first_only;
    first_only.fill(set[0]);
    const Point3 entry_0 = draw(0, 0, first_only, first_only)[0];
    const bool reversed = !(plain[0].x == entry_0.x && plain[0].y == entry_0.y && plain[0].z == entry_0.z);
    ASSERT_NE(plain[0].z, plain[lattice_points - 1].z);
    auto projected = [&](int n) { return plain[reversed ? lattice_points - 1 - n : n]; };

    const int walls[] = {40, 90};
    for (int w : walls) set[w].z = std::numeric_limits<float>::quiet_NaN();
    const PointSet work = draw(0, 0, set, set);
    int start = 0;
    for (int end : {40, 90, lattice_points}) {
        for (int m = start; m < end; ++m) {
            // Farthest first within the stretch: its own entries, in the plain sort's order.
            const Point3 expected = projected(reversed ? end - 1 - (m - start) : m);
            ASSERT_TRUE(work[m].x == expected.x && work[m].y == expected.y && work[m].z == expected.z) << "entry " << m;
        }
        if (end < lattice_points) {
            EXPECT_TRUE(std::isnan(work[end].z)) << "wall " << end;
        }
        start = end + 1;
    }
}

TEST_F(LatticeTest, ExtremeAnglesStayInRange) {
    for (int32_t angle : {INT32_MIN, INT32_MIN + 255, INT32_MAX}) {
        const PointSet work = draw(angle, 200, lattice_sphere(), lattice_cube());
        for (const Point3& p : work) {
            EXPECT_GT(p.z, 180.0f) << angle;
            EXPECT_LT(p.z, 420.0f) << angle;
        }
    }
}

// Frame tests compose the expected picture from the blitters themselves, so
// they check where and in which order the sprites go, not how they look. A
// blank sprite would let them pass without checking anything, so it fails.
TEST_F(LatticeTest, TheBallAndReflectionSpritesHaveInk) {
    EXPECT_FALSE(sprite_blank(ball_sprite));
    EXPECT_FALSE(sprite_blank(reflection_sprite));
}

TEST_F(LatticeTest, OriginBallsAboveTheCentreReflectionsNearTheBottom) {
    auto frame = filled_frame();
    draw_ball_lattice(*frame, 0, show_offset, 0, lattice_origin(), lattice_sphere());
    for (const Point3& p : lattice_work()) {
        ASSERT_TRUE(p.x == 160.0f && p.y == 100.0f && p.z == 300.0f);
    }
    auto expected = filled_frame();
    draw_gradient(*expected);
    draw_sprite(*expected, reflection_sprite.data(), 160, 197);
    draw_sprite(*expected, ball_sprite.data(), 160, 60);
    expect_same_frames(*frame, *expected);
}

TEST_F(LatticeTest, ReflectionsEndBelowRow210) {
    struct Case {
        float y;             // every point at (0, y, 0): column 160, row y * 0.62 + 100
        int32_t row;         // projected row Y
        int32_t reflection;  // reflection row, 0 for none
    };
    const Case cases[] = {
        {176.5f, 209, 161},
        {178.0f, 210, 0},
    };
    for (const Case& c : cases) {
        const PointSet set = all_at({0.0f, c.y, 0.0f});
        auto frame = filled_frame();
        draw_ball_lattice(*frame, 0, show_offset, 0, set, set);
        ASSERT_EQ(static_cast<int32_t>(lattice_work()[0].y), c.row);
        auto expected = filled_frame();
        draw_gradient(*expected);
        if (c.reflection != 0) draw_sprite(*expected, reflection_sprite.data(), 160, c.reflection);
        draw_sprite(*expected, ball_sprite.data(), 160, c.row - 40);
        SCOPED_TRACE(c.row);
        expect_same_frames(*frame, *expected);
    }
}

TEST_F(LatticeTest, NearerBallsCoverFartherOnes) {
    PointSet set;
    for (int n = 0; n < lattice_points; ++n) {
        set[n] = n % 2 == 0 ? Point3{6.0f, 0.0f, 60.0f} : Point3{-6.0f, 4.0f, -60.0f};
    }
    auto frame = filled_frame();
    draw_ball_lattice(*frame, 0, show_offset, 0, set, set);
    const Point3 far = lattice_work().front();
    const Point3 near = lattice_work().back();
    ASSERT_GT(far.z, near.z);
    const int32_t far_x = static_cast<int32_t>(far.x), far_y = static_cast<int32_t>(far.y);
    const int32_t near_x = static_cast<int32_t>(near.x), near_y = static_cast<int32_t>(near.y);

    auto expected = filled_frame();
    draw_gradient(*expected);
    draw_sprite(*expected, reflection_sprite.data(), far_x, 230 - far_y * 50 / 150);
    draw_sprite(*expected, reflection_sprite.data(), near_x, 230 - near_y * 50 / 150);
    draw_sprite(*expected, ball_sprite.data(), far_x, far_y - 40);
    draw_sprite(*expected, ball_sprite.data(), near_x, near_y - 40);
    expect_same_frames(*frame, *expected);

    ASSERT_FALSE(sprite_blank(ball_sprite)) << "a blank ball covers nothing";
    auto reversed = filled_frame();
    draw_gradient(*reversed);
    draw_sprite(*reversed, reflection_sprite.data(), far_x, 230 - far_y * 50 / 150);
    draw_sprite(*reversed, reflection_sprite.data(), near_x, 230 - near_y * 50 / 150);
    draw_sprite(*reversed, ball_sprite.data(), near_x, near_y - 40);
    draw_sprite(*reversed, ball_sprite.data(), far_x, far_y - 40);
    EXPECT_NE(std::vector<uint32_t>(frame->pixels.begin(), frame->pixels.end()),
              std::vector<uint32_t>(reversed->pixels.begin(), reversed->pixels.end()));
}

}  // namespace
}  // namespace tavir
