/*
 * Turns a caller's counter into show ticks and keeps the random generator's state; until
 * clock_start has run, clock_ticks returns 0.
 */
#include "app/clock.hpp"

namespace tavir {
namespace {

Counter* clock_counter = nullptr;
uint64_t clock_start_value = 0;
uint32_t random_state = 1;

}  // namespace

void clock_start(Counter& counter) {
    // Only the address is kept, so counter must outlive later clock_ticks calls.
    clock_counter = &counter;
    clock_start_value = counter.read() / 1024;
}

Ticks clock_ticks() {
    if (clock_counter == nullptr) return 0;
    // Floored like the start value: a start at 1023 and a reading of 8192 give (8 - 0) / 8 = 1.
    const uint64_t now = clock_counter->read() / 1024;
    return static_cast<Ticks>((now - clock_start_value) / 8);
}

double ramp(double delta, double span, double start_value, double start_tick, double now) {
    const double q = delta / span;
    const double e = now - start_tick;
    const double r = q * e;
    return r + start_value;
}

int random15() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

void random15_reset() { random_state = 1; }

}  // namespace tavir
