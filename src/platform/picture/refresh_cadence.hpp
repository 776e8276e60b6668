// The pace of presents where nothing waits for the display's refresh (no
// vsync, or our own window surface): at most one a refresh period.
#pragma once

#include <chrono>

namespace tavir {

class RefreshCadence {
public:
    using Clock = std::chrono::steady_clock;

    explicit RefreshCadence(Clock::duration period = std::chrono::microseconds(16667)) : period_(period) {}

    // How long to wait from now before the next present, which then counts as
    // made at the end of that wait. Presents keep to one cadence, so a wait
    // that oversleeps a little does not delay the next; a present more than
    // half a period late starts the cadence afresh.
    Clock::duration before_present(Clock::time_point now) {
        if (started_ && now < next_) {
            const Clock::duration wait = next_ - now;
            next_ += period_;
            return wait;
        }
        next_ = started_ && now - next_ < period_ / 2 ? next_ + period_ : now + period_;
        started_ = true;
        return {};
    }

private:
    Clock::duration period_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace tavir
