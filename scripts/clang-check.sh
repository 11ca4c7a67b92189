#!/bin/sh
# Builds the project with clang (build-clang/) and runs every test but the
# end-to-end ones there, the package checks included: the libraries, the
# package and the layer checks hold with either compiler. (The end-to-end
# tests drive the same programs; run them too with
# `cd build-clang && ctest -L e2e`.)
set -e
cd "$(dirname "$0")/.."
if [ ! -f build-clang/build.ninja ]; then
  cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build build-clang
cd build-clang
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -LE e2e
