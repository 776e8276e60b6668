// The ball lattice: 125 shaded balls morphing between point sets over a reflecting floor.
#pragma once

#include <array>
#include <cstdint>

#include "transform.hpp"
#include "core/raster/frame.hpp"

namespace tavir {

constexpr int lattice_points = 125;
using PointSet = std::array<Point3, lattice_points>;

void build_lattice_grid();
void build_lattice_targets();

const PointSet& lattice_origin();
const PointSet& lattice_sphere();
const PointSet& lattice_cube();
// What the last draw_ball_lattice left: screen x, screen y and camera depth of
// every point, farthest first.
const PointSet& lattice_work();

// Blends from_points towards to_points by the low 8 bits of blend, turns the
// result by angle, moves it by offset, and draws floor, reflections and balls.
void draw_ball_lattice(Frame& frame, int32_t angle, Point3 offset, int32_t blend,
                       const PointSet& from_points, const PointSet& to_points);

// What draw_ball_lattice leaves on a cleared frame, whatever frame holds: the
// floor covers every word, so it is written whole.
void fill_ball_lattice(Frame& frame, int32_t angle, Point3 offset, int32_t blend,
                       const PointSet& from_points, const PointSet& to_points);

}  // namespace tavir
