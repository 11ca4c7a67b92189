#!/bin/sh
# Installs the Debian 12 packages the project needs, or, without root, prints
# the one apt-get line to run.
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgtest-dev libbenchmark-dev
  libxcb1-dev libxcb-damage0-dev xvfb xdotool openbox x11-utils x11-xserver-utils x11-apps imagemagick fonts-liberation fonts-wine
  fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva fonts-noto-color-emoji qt6-wayland weston
  fontconfig python3 doxygen
  python3-pyatspi at-spi2-core dbus-daemon"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing
