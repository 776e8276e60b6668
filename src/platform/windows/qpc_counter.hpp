// The counter on Windows: QueryPerformanceCounter, scaled to the show's rate.
#pragma once

#include <cstdint>

#include "ports/counter.hpp"

namespace tavir {

// While one exists, the system's timer runs at a millisecond, so a wait of a
// millisecond is not rounded up to the default 15.6.
class QpcCounter final : public Counter {
public:
    QpcCounter();
    ~QpcCounter() override;
    QpcCounter(const QpcCounter&) = delete;
    QpcCounter& operator=(const QpcCounter&) = delete;

    uint64_t read() override;
    void wait(uint64_t counts) override;

private:
    uint64_t frequency_;
    bool fine_timer_;
};

// A reading of a counter at frequency counts a second, in counts of the
// show's counter rate. Split so the product cannot overflow for any uptime.
uint64_t scale_to_counter_rate(uint64_t count, uint64_t frequency);

}  // namespace tavir
