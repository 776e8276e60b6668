// No session bus of the show's own.
#pragma once

namespace tavir {

// With no session bus, libdbus (through SDL) would start one for the X
// display, dbus-launch --autolaunch, which outlives the show; nothing on a
// bus started so serves the show, so this has none started. A bus already
// named in the environment is kept. Call before SDL starts.
void start_no_session_bus();

}  // namespace tavir
