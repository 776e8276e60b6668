// ALSA's own error messages kept off the terminal.
#pragma once

namespace tavir {

// ALSA prints its configuration errors to stderr itself (eight lines when a
// machine has no sound card), before SDL can say in one line what failed.
// This gives ALSA, when present, a handler that drops them; SDL still gets
// the error and reports it. Call before any sound is started.
void keep_alsa_quiet();

}  // namespace tavir
