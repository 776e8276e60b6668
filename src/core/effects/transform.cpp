#include "transform.hpp"

#include <cmath>

#include "core/raster/numbers.hpp"

namespace tavir {

// Every element below is evaluated in double from float operands and rounded
// once where it is stored; the few earlier roundings are part of the contract.

void translate_point(const Point3& a, const Point3& b, Point3& out) {
    out.x = to_float(double{a.x} + double{b.x});
    out.y = to_float(double{a.y} + double{b.y});
    out.z = to_float(double{a.z} + double{b.z});
}

void scale_point(float factor, Point3& p) {
    const double f = factor;
    p.x = to_float(f * p.x);
    p.y = to_float(f * p.y);
    p.z = to_float(f * p.z);
}

void make_rotation(float angle_x, float angle_y, float angle_z, const Point3& translation, Transform& out) {
    const double rx = angle_x * angle_unit;
    const double ry = angle_y * angle_unit;
    const double rz = angle_z * angle_unit;
    // The cosines are rounded to float before use; the sines stay double.
    const double cx = to_float(std::cos(rx));
    const double cy = to_float(std::cos(ry));
    const double cz = to_float(std::cos(rz));
    const double sx = std::sin(rx);
    const double sy = std::sin(ry);
    const double sz = std::sin(rz);
    const double p = to_float(sz * sy);

    auto& m = out.m;
    m[0] = to_float(cz * cy);
    m[1] = to_float(sz * cy);
    m[2] = to_float(-sy);
    m[3] = 0.0f;
    m[4] = to_float((sy * sx) * cz - sz * cx);
    m[5] = to_float((sz * sy) * sx + cz * cx);
    m[6] = to_float(sx * cy);
    m[7] = 0.0f;
    m[8] = to_float((sy * cz) * cx + sz * sx);
    m[9] = to_float(p * cx - sx * cz);
    m[10] = to_float(cy * cx);
    m[11] = 0.0f;
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
    m[15] = 1.0f;
}

void transform_point(const Point3& src, Point3& dst, const Transform& t) {
    const auto& m = t.m;
    const double x = src.x;
    const double y = src.y;
    const double z = src.z;
    dst.x = to_float(((m[4] * y + m[8] * z) + x * m[0]) + m[12]);
    dst.y = to_float(((m[1] * x + m[5] * y) + m[9] * z) + m[13]);
    dst.z = to_float(((m[2] * x + m[6] * y) + m[10] * z) + m[14]);
}

void project_point(const Point3& src, Point3& dst, float focal, int32_t centre_x, int32_t centre_y) {
    const double q = double{focal} / src.z;
    // x takes the quotient as it is, y takes it rounded to float.
    const double q_rounded = to_float(q);
    dst.x = to_float(q * src.x + centre_x);
    dst.y = to_float(q_rounded * src.y + centre_y);
    dst.z = src.z;
}

}  // namespace tavir
