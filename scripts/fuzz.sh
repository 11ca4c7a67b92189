#!/bin/sh
# Builds the libFuzzer targets into build-fuzz/ and runs each one for a while,
# starting from the seed corpora in fuzz/corpus. Usage: scripts/fuzz.sh [seconds-each]
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DKELHEAD_TESTS=OFF -DKELHEAD_BENCH=OFF -DKELHEAD_FUZZ=ON
fi
# The build runs the form generator, itself built with the sanitizers.
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
cmake --build build-fuzz --target fuzz-form-reader fuzz-bmp-reader fuzz-designer-edits
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in form-reader:form bmp-reader:bmp designer-edits:designer; do
  name=${target%%:*}
  seeds=${target##*:}
  mkdir -p "$work/$seeds"
  cp fuzz/corpus/"$seeds"/* "$work/$seeds/"
  echo "== fuzz-$name for ${SECONDS_EACH}s"
  if ! build-fuzz/fuzz/fuzz-"$name" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" "$work/$seeds" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$crash" ] && echo "finding: $crash" && od -c "$crash" | head -n 20
    done
    exit 1
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)" "$work/$name.log" | tail -n 1
done
