// The roundings every effect writes explicitly, so none is left to the compiler.
#pragma once

#include <cmath>
#include <cstdint>

namespace tavir {

// The program's angle unit, 3.14/128 radians (256 units are 6.28 radians).
constexpr double angle_unit = 0.02453125;

// Truncates toward zero to a signed 32-bit integer. Values outside the int32
// range (and NaN) give INT32_MIN instead of undefined behaviour, the value x86
// hardware produces for them.
constexpr int32_t trunc_i32(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(x);
}

// Rounds to the nearest 32-bit float, the way an argument passed as float is.
constexpr float to_float(double x) { return static_cast<float>(x); }

}  // namespace tavir
