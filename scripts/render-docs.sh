#!/bin/sh
# Renders the pictures the README shows from the current build:
#
#   scripts/render-docs.sh [OUT_DIR]
#
# writes demo.png (the demo's window) and titlebar.png (examples/titlebar's
# window) into OUT_DIR, by default docs/. Run it
# after a change to painting and commit what it writes; the test
# DocsPictures.MatchAFreshRender renders into a scratch folder with this same
# script and fails while a picture in docs/ differs from what it writes.
# The build is build/ unless KELHEAD_BINARY_DIR names another.
#
# The picture depends on nothing of the caller's desktop: off screen, one
# device pixel per logical pixel, the classic colours, and the layout's own
# font (Tahoma, from fonts-wine, which scripts/deps.sh installs).
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELHEAD_BINARY_DIR:-$root/build}"
out="${1:-$root/docs}"
render="$build/tools/kelhead-render"
if [ ! -x "$render" ]; then
  echo "render-docs.sh: $render is missing: build first (scripts/build.sh)" >&2
  exit 1
fi
if [ ! -f /usr/share/wine/fonts/tahoma.ttf ]; then
  echo "render-docs.sh: Tahoma (/usr/share/wine/fonts/tahoma.ttf) is missing: scripts/deps.sh installs fonts-wine" >&2
  exit 1
fi
mkdir -p "$out"
render() {
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u QT_ENABLE_HIGHDPI_SCALING \
      -u QT_SCALE_FACTOR_ROUNDING_POLICY -u KELHEAD_COLORS \
      QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
      "$render" "$@" --scale 1 --colors classic
}
render --demo -o "$out/demo.png"
render "$root/examples/titlebar/TitleBarWindow.txt" -o "$out/titlebar.png"
