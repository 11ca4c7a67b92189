#!/bin/sh
# Installs what is missing, builds, and starts the demo. Without a display the
# demo says so and renders its window to kelhead-demo.png instead.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/demo/kelhead-demo
