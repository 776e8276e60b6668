#include "core/effects/transform.hpp"

#include <gtest/gtest.h>

namespace tavir {
namespace {

void expect_point(const Point3& actual, const Point3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

TEST(MakeRotation, ZeroAnglesGiveIdentityAndTheTranslation) {
    Transform m;
    make_rotation(0.0f, 0.0f, 0.0f, Point3{10.0f, -20.0f, 30.5f}, m);
    const std::array<float, 16> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0f, -20.0f, 30.5f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << "element " << i;

    Point3 out;
    transform_point(Point3{1.25f, -3.5f, 7.0f}, out, m);
    expect_point(out, {11.25f, -23.5f, 37.5f});
}

// Whole matrices from an independent evaluation of the same formulas. The
// second set of angles is one where rounding sZ * sY to float changes m[9],
// and the cosines' early roundings change m[5], m[9] and m[10].
TEST(MakeRotation, ElementsToTheBit) {
    struct Case {
        float ax, ay, az;
        std::array<float, 16> m;
    };
    const Case cases[] = {
        {200, 55, 128,
         {-0x1.c2160ep-3f, 0x1.6f0498p-12f, -0x1.f37b8cp-1f, 0.0f, 0x1.e9f7ecp-1f, -0x1.8daac8p-3f, -0x1.b9a7d2p-3f,
          0.0f, -0x1.84197ap-3f, -0x1.f64154p-1f, 0x1.5ad5c6p-5f, 0.0f, 1.5f, -2.0f, 3.25f, 1.0f}},
        {7, 11, 26,
         {0x1.8c749ep-1f, 0x1.25d52cp-1f, -0x1.10fa92p-2f, 0.0f, -0x1.19a4c8p-1f, 0x1.a32daep-1f, 0x1.514a4ep-3f,
          0.0f, 0x1.404622p-2f, 0x1.3933a4p-6f, 0x1.e636dep-1f, 0.0f, 1.5f, -2.0f, 3.25f, 1.0f}},
    };
    for (const Case& c : cases) {
        Transform m;
        make_rotation(c.ax, c.ay, c.az, Point3{1.5f, -2.0f, 3.25f}, m);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], c.m[i]) << c.ax << "," << c.ay << "," << c.az << " element " << i;
    }
}

TEST(MakeRotation, FirstAngleLeavesTheXAxisAlone) {
    Transform m;
    make_rotation(51.0f, 0.0f, 0.0f, Point3{0, 0, 0}, m);
    Point3 out;
    transform_point(Point3{1, 0, 0}, out, m);
    expect_point(out, {1.0f, 0.0f, 0.0f});
}

// 64 units are 1.57 radians, a little short of a quarter turn.
TEST(MakeRotation, SixtyFourUnitsAboutYMissTheZAxis) {
    Transform m;
    make_rotation(0.0f, 64.0f, 0.0f, Point3{0, 0, 0}, m);
    Point3 out;
    transform_point(Point3{1, 0, 0}, out, m);
    EXPECT_NEAR(out.x, 0.0008, 1e-5);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_NEAR(out.z, -1.0, 1e-6);
    expect_point(out, {0x1.a1812ap-11f, 0.0f, -0x1.fffff6p-1f});
}

TEST(MakeRotation, TurnDirections) {
    struct Case {
        const char* what;
        float ax, ay, az;
        Point3 in;
        Point3 near;
    };
    const Case cases[] = {
        {"about x takes +y towards +z", 64, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"about y takes +z towards +x", 0, 64, 0, {0, 0, 1}, {1, 0, 0}},
        {"about z takes +x towards +y", 0, 0, 64, {1, 0, 0}, {0, 1, 0}},
        // x first, then y: +y goes to +z, which y turns to +x.
        {"x before y", 64, 64, 0, {0, 1, 0}, {1, 0, 0}},
        // y first, then z: +z goes to +x, which z turns to +y.
        {"y before z", 0, 64, 64, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Transform m;
        make_rotation(c.ax, c.ay, c.az, Point3{0, 0, 0}, m);
        Point3 out;
        transform_point(c.in, out, m);
        EXPECT_NEAR(out.x, c.near.x, 2e-3) << c.what;
        EXPECT_NEAR(out.y, c.near.y, 2e-3) << c.what;
        EXPECT_NEAR(out.z, c.near.z, 2e-3) << c.what;
    }
}

// Each case is built so that any other grouping of the sums, or a float
// intermediate, gives 0 where the stated evaluation gives a non-zero value.
TEST(TransformPoint, SumsGroupedAsStatedInDouble) {
    constexpr float big = 0x1p60f;
    struct Case {
        const char* what;
        std::array<float, 16> m;
        Point3 src;
        Point3 expected;
    };
    const Case cases[] = {
        {"x: y and z terms before the x term", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {1, big, -big}, {1, 0, 0}},
        {"x: translation last", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}, {-big, big, 0}, {1, 0, 0}},
        {"y: z term after x and y", {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {big, -big, 1}, {0, 1, 0}},
        {"y: translation last", {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1}, {big, 0, -big}, {0, 1, 0}},
        {"z: z term after x and y", {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {big, -big, 1}, {0, 0, 1}},
        {"z: translation last", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1}, {big, 0, -big}, {0, 0, 1}},
        {"double products", {0, 0, 0, 0, 0x1.000002p0f, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1},
         {0, 0x1.000002p0f, 0x1.000004p0f}, {0x1p-46f, 0, 0}},
    };
    for (const Case& c : cases) {
        Point3 out;
        transform_point(c.src, out, Transform{c.m});
        SCOPED_TRACE(c.what);
        expect_point(out, c.expected);
    }
}

TEST(TransformPoint, TurnsAndMovesToTheBit) {
    Transform m;
    make_rotation(7.0f, 11.0f, 26.0f, Point3{1.5f, -2.0f, 3.25f}, m);
    Point3 out;
    transform_point(Point3{17.3f, -42.9f, 88.1f}, out, m);
    expect_point(out, {0x1.083286p+6f, -0x1.982956p+4f, 0x1.2cf18ep+6f});
}

TEST(TranslatePoint, AddsInPlace) {
    Point3 p{1.5f, -2.0f, 100.0f};
    translate_point(p, Point3{0.25f, 4.0f, -300.0f}, p);
    expect_point(p, {1.75f, 2.0f, -200.0f});
}

TEST(ScalePoint, MultipliesEachComponent) {
    Point3 p{1.0f, -0.5f, 0x1.000002p0f};
    scale_point(120.0f, p);
    expect_point(p, {120.0f, -60.0f, 0x1.e00004p6f});
}

TEST(ProjectPoint, CentreStaysOnTheCentre) {
    for (float z : {300.0f, 1.0f, -7.5f}) {
        Point3 out;
        project_point(Point3{0, 0, z}, out, 186.0f, 160, 100);
        expect_point(out, {160.0f, 100.0f, z});
    }
}

// At depth 300 the quotient 0.62 and its float rounding differ enough to move
// the last bit: x keeps the double quotient, y takes the rounded one.
TEST(ProjectPoint, XUsesTheQuotientAndYItsFloatRounding) {
    Point3 out;
    project_point(Point3{31.45f, 31.45f, 300.0f}, out, 186.0f, 160, 160);
    expect_point(out, {0x1.66ff7cp+7f, 0x1.66ff7ep+7f, 300.0f});
}

TEST(ProjectPoint, PositiveYLandsBelowTheCentre) {
    Point3 out;
    project_point(Point3{-62.0f, 31.0f, 186.0f}, out, 186.0f, 160, 100);
    expect_point(out, {98.0f, 131.0f, 186.0f});
}

}  // namespace
}  // namespace tavir
