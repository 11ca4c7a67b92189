#!/bin/sh
# Builds the Debian package from build/ (scripts/test.sh builds it first),
# installs it into this machine, and builds and runs examples/minimal against
# it from /usr, as a user of the package would: no prefix, no source tree.
# Needs root, as installing a package does.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "package-check.sh installs a package: run it as root" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd build && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/kelhead_*.deb)
echo "== installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
dpkg -L kelhead | grep -q '^/usr/lib/cmake/KelHead/KelHeadConfig.cmake$'
[ "$(pkg-config --modversion kelhead)" = "$(sed -n 's/^project(KelHead VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ]

echo "== examples/minimal against the installed package"
cp -r examples/minimal "$work/minimal"
cmake -S "$work/minimal" -B "$work/minimal-build" -G Ninja -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
grep -q '^KelHead_DIR:PATH=/usr/lib/cmake/KelHead$' "$work/minimal-build/CMakeCache.txt"
cmake --build "$work/minimal-build" >/dev/null
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/minimal-build/kelhead-minimal")
# The picture is the window's: 280 x 90.
size=$(identify -format '%wx%h' "$work/kelhead-minimal.png")
[ "$size" = "280x90" ] || { echo "kelhead-minimal.png is $size, not 280x90" >&2; exit 1; }
echo "== the installed package builds and runs examples/minimal"
