/*
 * Converts performance-counter readings to counter_rate units, with the frequency read once at
 * construction, and turns waits in those units into whole-millisecond sleeps.
 */
#include "qpc_counter.hpp"

#include <windows.h>
#include <mmsystem.h>

#include "core/show/timing.hpp"

namespace tavir {

uint64_t scale_to_counter_rate(uint64_t count, uint64_t frequency) {
    // Whole seconds and the remainder scale apart: 25,000,000 counts at 10,000,000 a second give 2
    // * counter_rate plus half of it.
    return count / frequency * counter_rate + count % frequency * counter_rate / frequency;
}

// The frequency is fixed at boot; every Windows since XP has the counter.
QpcCounter::QpcCounter() : fine_timer_(timeBeginPeriod(1) == TIMERR_NOERROR) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    frequency_ = static_cast<uint64_t>(frequency.QuadPart);
}

QpcCounter::~QpcCounter() {
    if (fine_timer_) timeEndPeriod(1);
}

uint64_t QpcCounter::read() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return scale_to_counter_rate(static_cast<uint64_t>(now.QuadPart), frequency_);
}

}  // namespace tavir

namespace tavir {

void QpcCounter::wait(uint64_t counts) {
    // Rounded up, so even one count sleeps at least a millisecond; zero stays zero.
    const uint64_t milliseconds = (counts * 1000 + counter_rate - 1) / counter_rate;
    Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace tavir
