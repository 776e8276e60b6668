#!/usr/bin/env bash
# Prints the flag node needs for its own WebSocket: none where it is on (node 22 and
# later) or where there is none at all (node 18, which the page tests then give
# Debian's node-ws), --experimental-websocket where it sits behind that flag (node 20).
if ! node -e 'process.exit(typeof WebSocket === "undefined" ? 1 : 0)' 2>/dev/null &&
   node --experimental-websocket -e 'process.exit(typeof WebSocket === "undefined" ? 1 : 0)' 2>/dev/null; then
  echo --experimental-websocket
fi
