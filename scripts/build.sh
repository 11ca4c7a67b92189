#!/bin/sh
# Configures and builds into build/ (Ninja, RelWithDebInfo).
set -e
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
