// Point transforms: translation, scaling, rotation matrix, projection.
#pragma once

#include <array>
#include <cstdint>

namespace tavir {

struct Point3 {
    float x;
    float y;
    float z;
};

// Sixteen floats row by row: rows 0..2 the rotated unit vectors, row 3 the translation.
struct Transform {
    std::array<float, 16> m;
};

void translate_point(const Point3& a, const Point3& b, Point3& out);
void scale_point(float factor, Point3& p);
void make_rotation(float angle_x, float angle_y, float angle_z, const Point3& translation, Transform& out);
void transform_point(const Point3& src, Point3& dst, const Transform& m);
void project_point(const Point3& src, Point3& dst, float focal, int32_t centre_x, int32_t centre_y);

}  // namespace tavir
