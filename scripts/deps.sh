#!/bin/sh
# Installs the Debian 12 packages the project needs, or, without root, prints
# the apt-get lines to run.
#   scripts/deps.sh        everything: building, every test, the benchmarks
#   scripts/deps.sh demo   only what building and showing the demo needs
set -e
DEMO_PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-base-private-dev libxcb1-dev libwayland-dev qt6-wayland fonts-wine
  fonts-dejavu-core"
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-base-private-dev libgtest-dev libbenchmark-dev
  libxcb1-dev libxcb-damage0-dev libwayland-dev xvfb xdotool openbox x11-utils x11-xserver-utils x11-apps imagemagick fonts-liberation fonts-wine
  fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva fonts-noto-color-emoji qt6-wayland weston
  fontconfig python3 doxygen clang-format lld
  python3-pyatspi at-spi2-core dbus-daemon"
# The desktop compositors the end-to-end tests nest in Xvfb, without what
# they recommend: that is a whole desktop, with fonts that would change how
# text falls back to other faces.
COMPOSITORS="kwin-wayland mutter"
missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || printf ' %s' "$p"
  done
}
if [ "$1" = demo ]; then
  PACKAGES=$DEMO_PACKAGES
  COMPOSITORS=
fi
missing_packages=$(missing $PACKAGES)
missing_compositors=$(missing $COMPOSITORS)
[ -z "$missing_packages$missing_compositors" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  [ -n "$missing_packages" ] && echo "  apt-get install -y$missing_packages" >&2
  [ -n "$missing_compositors" ] && echo "  apt-get install -y --no-install-recommends$missing_compositors" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ -z "$missing_packages" ] || apt-get install -y -qq $missing_packages
[ -z "$missing_compositors" ] || apt-get install -y -qq --no-install-recommends $missing_compositors
