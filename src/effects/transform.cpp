/*
 * These point and matrix operations return at once, so their output arguments keep whatever the
 * caller put there.
 */
#include "effects/transform.hpp"

namespace tavir {

void translate_point(const Point3&, const Point3&, Point3&) {}
void scale_point(float, Point3&) {}
void make_rotation(float, float, float, const Point3&, Transform&) {}
void transform_point(const Point3&, Point3&, const Transform&) {}
void project_point(const Point3&, Point3&, float, int32_t, int32_t) {}

}  // namespace tavir
