/*
 * Keeps three zero-initialised point sets for the life of the process and hands them out by const
 * reference, so callers read this storage itself. Building and drawing leave everything unchanged.
 */
#include "effects/ball_lattice.hpp"

namespace tavir {
namespace {
PointSet origin{};
PointSet sphere{};
PointSet cube{};
}  // namespace

void build_lattice_grid() {}
void build_lattice_targets() {}
const PointSet& lattice_origin() { return origin; }
const PointSet& lattice_sphere() { return sphere; }
const PointSet& lattice_cube() { return cube; }
void draw_ball_lattice(Frame&, int32_t, Point3, int32_t, const PointSet&, const PointSet&) {}

}  // namespace tavir
