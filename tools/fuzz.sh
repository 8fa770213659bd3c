#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs
# them.
#   tools/fuzz.sh TARGET [SECONDS]   fuzzes TARGET (handoff, val, texts or
#                                    drawing) for
#                                    SECONDS (default 60), starting from its
#                                    seed corpus fuzz/corpus/TARGET; what it
#                                    finds goes to build-fuzz/corpus/TARGET,
#                                    a failing input to build-fuzz/crashes/
#   tools/fuzz.sh --check            runs every target over its seed corpus,
#                                    then a fixed number of new inputs
# A failing input becomes a regression case once copied into the seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(handoff val texts drawing)
# The longest input worth trying: the hand-off file up to its 32nd record,
# a number, a content file of a dozen lines, a drawing of the course (or the
# program that writes one).
declare -A maxLength=([handoff]=4096 [val]=128 [texts]=1024 [drawing]=90000)
# New inputs tried by --check: a drawing is painted three times over, so
# fewer of them.
declare -A checkRuns=([handoff]=20000 [val]=20000 [texts]=20000 [drawing]=1000)

# Leaks inside the system libraries of tools/lsan-suppressions.txt (the font
# cache the drawing target fills) are not reported.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

usage() {
  echo "usage: tools/fuzz.sh TARGET [SECONDS] | --check   (TARGET: ${targets[*]})" >&2
  exit 2
}

# The seed corpus of a target: fuzz/corpus/TARGET, and for the drawing
# target the course's drawings as the application folder holds them (those
# of assets/ before those of assets/src/).
seeds() {
  if [ "$1" = drawing ]; then
    rm -rf build-fuzz/seeds/drawing
    mkdir -p build-fuzz/seeds/drawing
    cp assets/src/*.svg build-fuzz/seeds/drawing/
    cp assets/*.svg build-fuzz/seeds/drawing/
    cp fuzz/corpus/drawing/* build-fuzz/seeds/drawing/
    echo build-fuzz/seeds/drawing
  else
    echo fuzz/corpus/"$1"
  fi
}

build() {
  cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j"$(nproc)" >/dev/null
}

(($# >= 1)) || usage
if [ "$1" = "--check" ]; then
  (($# == 1)) || usage
  build
  for target in "${targets[@]}"; do
    # New inputs go to a scratch folder: the seed corpus stays as committed.
    scratch=build-fuzz/check/"$target"
    rm -rf "$scratch"
    mkdir -p "$scratch" build-fuzz/crashes
    if ! build-fuzz/"${target}_fuzzer" -seed=1 -runs="${checkRuns[$target]}" \
      -max_len="${maxLength[$target]}" -artifact_prefix=build-fuzz/crashes/ \
      "$scratch" "$(seeds "$target")" >build-fuzz/"$target".log 2>&1; then
      tail -n 40 build-fuzz/"$target".log >&2
      echo "fuzz: $target failed (input in build-fuzz/crashes/)" >&2
      exit 1
    fi
    echo "fuzz: $target: $(find "$(seeds "$target")" -type f | wc -l) seeds and ${checkRuns[$target]} runs, no fault"
  done
  exit 0
fi

target="$1"
seconds="${2:-60}"
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
build
mkdir -p build-fuzz/corpus/"$target" build-fuzz/crashes
exec build-fuzz/"${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -max_len="${maxLength[$target]}" -artifact_prefix=build-fuzz/crashes/ \
  build-fuzz/corpus/"$target" "$(seeds "$target")"
