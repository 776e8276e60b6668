#include "ball_lattice.hpp"

#include <algorithm>
#include <utility>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

PointSet origin{};
PointSet sphere{};
PointSet cube{};
PointSet work{};

constexpr int lattice_side = 5;
constexpr float grid_spacing = 30.0f;
constexpr float sphere_radius = 120.0f;
constexpr int sphere_angle_step = 51;
constexpr float focal_length = 186.0f;
constexpr int32_t centre_x = 160;
constexpr int32_t centre_y = 100;
constexpr int32_t ball_lift = 40;
constexpr int32_t reflection_base = 230;
constexpr int32_t reflection_cutoff = 160;

constexpr int point_index(int i, int j, int k) { return (i * lattice_side + j) * lattice_side + k; }

void blend_points(int32_t blend, const PointSet& from_points, const PointSet& to_points) {
    const double w = blend & 0xFF;
    constexpr double step = 1.0 / 255.0;
    auto mix = [w](float from, float to) { return to_float(((double{to} - from) * step) * w + from); };
    for (int n = 0; n < lattice_points; ++n) {
        const Point3& from = from_points[n];
        const Point3& to = to_points[n];
        work[n] = {mix(from.x, to.x), mix(from.y, to.y), mix(from.z, to.z)};
    }
}

void project_points(int32_t angle, const Point3& offset) {
    // 255 - angle in 64 bits, so no angle can overflow it.
    const float angle_y = static_cast<float>(int64_t{255} - angle);
    Transform rotation;
    make_rotation(static_cast<float>(angle), angle_y, static_cast<float>(angle), Point3{0.0f, 0.0f, 0.0f},
                  rotation);
    for (Point3& point : work) {
        Point3 p;
        transform_point(point, p, rotation);
        translate_point(p, offset, p);
        project_point(p, point, focal_length, centre_x, centre_y);
    }
}

// Farthest first, equal depths in their order: what bubble passes until one
// swaps nothing leave, and what they still do when a depth is NaN. A pass stops once it is past the previous pass's last swap
// and has just not swapped: from there on it would only repeat comparisons
// that swapped nothing, so the swaps and the result are the full passes'.
// The passes move depths and indices with selects rather than branches, which
// the swaps of an unsorted lattice would mispredict half the time.
void sort_far_to_near() {
    std::array<float, lattice_points> depth;
    std::array<uint8_t, lattice_points> order;
    bool unordered = false;
    for (int n = 0; n < lattice_points; ++n) {
        depth[n] = work[n].z;
        order[n] = static_cast<uint8_t>(n);
        unordered = unordered || depth[n] != depth[n];
    }
    if (!unordered) {
        // Without a NaN the depths are ordered, and the passes' result is the
        // one stable farthest-first order, which depth down, then index up,
        // gives whatever the sort: 6 against 1 us a frame (BM_BallLattice).
        std::sort(order.begin(), order.end(), [&depth](uint8_t a, uint8_t b) {
            return depth[a] > depth[b] || (depth[a] == depth[b] && a < b);
        });
        const PointSet unsorted = work;
        for (int n = 0; n < lattice_points; ++n) work[n] = unsorted[order[n]];
        return;
    }
    int last_swap = lattice_points - 2;
    while (last_swap >= 0) {
        int swapped_at = -1;
        bool swapped = false;
        // The entry being compared rides along in registers until it stops.
        float carried_depth = depth[0];
        uint8_t carried_index = order[0];
        int n = 0;
        for (; n + 1 < lattice_points && (n <= last_swap || swapped); ++n) {
            const float next_depth = depth[n + 1];
            const uint8_t next_index = order[n + 1];
            swapped = carried_depth < next_depth;
            depth[n] = swapped ? next_depth : carried_depth;
            order[n] = swapped ? next_index : carried_index;
            carried_depth = swapped ? carried_depth : next_depth;
            carried_index = swapped ? carried_index : next_index;
            swapped_at = swapped ? n : swapped_at;
        }
        depth[n] = carried_depth;
        order[n] = carried_index;
        last_swap = swapped_at;
    }
    const PointSet unsorted = work;
    for (int n = 0; n < lattice_points; ++n) work[n] = unsorted[order[n]];
}

}  // namespace

void build_lattice_grid() {
    for (int i = 0; i < lattice_side; ++i) {
        for (int j = 0; j < lattice_side; ++j) {
            for (int k = 0; k < lattice_side; ++k) {
                cube[point_index(i, j, k)] = {static_cast<float>(k - 2) * grid_spacing,
                                              static_cast<float>(j - 2) * grid_spacing,
                                              static_cast<float>(i - 2) * grid_spacing};
            }
        }
    }
}

void build_lattice_targets() {
    const Point3 unit_x{1.0f, 0.0f, 0.0f};
    for (int i = 0; i < lattice_side; ++i) {
        for (int j = 0; j < lattice_side; ++j) {
            for (int k = 0; k < lattice_side; ++k) {
                Transform rotation;
                make_rotation(static_cast<float>(sphere_angle_step * k), static_cast<float>(sphere_angle_step * j),
                              static_cast<float>(sphere_angle_step * i), Point3{0.0f, 0.0f, 0.0f}, rotation);
                Point3& point = sphere[point_index(i, j, k)];
                transform_point(unit_x, point, rotation);
                scale_point(sphere_radius, point);
            }
        }
    }
    origin.fill(Point3{0.0f, 0.0f, 0.0f});
}

const PointSet& lattice_origin() { return origin; }
const PointSet& lattice_sphere() { return sphere; }
const PointSet& lattice_cube() { return cube; }
const PointSet& lattice_work() { return work; }

namespace {

void lattice_into(Frame& frame, bool whole_floor, int32_t angle, Point3 offset, int32_t blend,
                  const PointSet& from_points, const PointSet& to_points) {
    blend_points(blend, from_points, to_points);
    project_points(angle, offset);
    sort_far_to_near();

    if (whole_floor) {
        fill_gradient(frame);
    } else {
        draw_gradient(frame);
    }
    // The reflection row is 230 - Y/3: it sinks as the ball rises.
    for (const Point3& point : work) {
        const int64_t row = reflection_base - (int64_t{trunc_i32(point.y)} * 50) / 150;
        if (row > reflection_cutoff) {
            draw_sprite(frame, reflection_sprite.data(), trunc_i32(point.x), static_cast<int32_t>(row));
        }
    }
    for (const Point3& point : work) {
        // A point projected beyond int32 arrives as INT32_MIN; keep its lifted row in range.
        const int64_t row = std::max<int64_t>(int64_t{trunc_i32(point.y)} - ball_lift, INT32_MIN);
        draw_sprite(frame, ball_sprite.data(), trunc_i32(point.x), static_cast<int32_t>(row));
    }
}

}  // namespace

void draw_ball_lattice(Frame& frame, int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                       const PointSet& to_points) {
    lattice_into(frame, false, angle, offset, blend, from_points, to_points);
}

void fill_ball_lattice(Frame& frame, int32_t angle, Point3 offset, int32_t blend, const PointSet& from_points,
                       const PointSet& to_points) {
    lattice_into(frame, true, angle, offset, blend, from_points, to_points);
}

}  // namespace tavir
