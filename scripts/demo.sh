#!/bin/sh
# Installs what the demo needs, builds the demo alone (into build-demo/, with
# no tests, benchmarks or documentation) and starts it. Without a display the
# demo says so and renders its window to kelhead-demo.png instead.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh demo
[ -f build-demo/build.ninja ] || cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKELHEAD_TESTS=OFF -DKELHEAD_BENCH=OFF -DKELHEAD_DOCS=OFF -DKELHEAD_INSTALL=OFF
cmake --build build-demo --target kelhead-demo
exec build-demo/demo/kelhead-demo "$@"
