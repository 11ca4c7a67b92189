#!/bin/sh
# Installs what is missing, builds, and starts the demo. Without a display it
# says so and renders the window to demo.png instead.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Rendering the demo window to demo.png instead."
  exec build/tools/kelhead-render --demo -o demo.png
fi
exec build/demo/kelhead-demo
