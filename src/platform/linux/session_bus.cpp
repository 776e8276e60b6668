/*
 * Gives libdbus a default session address; setenv's final 0 keeps an existing value, even an empty
 * one.
 */
#include "session_bus.hpp"

#include <cstdlib>

namespace tavir {

void start_no_session_bus() { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0); }

}  // namespace tavir
