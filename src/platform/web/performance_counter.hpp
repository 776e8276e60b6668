// The counter on the page's clock: performance.now() at counter_rate counts a second.
#pragma once

#include "ports/counter.hpp"

namespace tavir {

// The page's one counter. Its wait sleeps in the browser's event loop, so the page goes on
// drawing and playing meanwhile.
Counter& page_counter();

}  // namespace tavir
