#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz in their own folder and runs each for a few seconds on its
# checked-in corpus (tests/fuzz/corpus/<name>/). With clang they are libFuzzer targets under ASan
# and UBSan; without clang a plain main replays each corpus once, under the same sanitizers.
# New inputs found while fuzzing go to $FUZZ_BUILD/work/, never into the checked-in corpus; a
# crash fails the run and leaves its input in $FUZZ_BUILD/crashes/ (add it to the target's corpus
# once mended, as a regression case).
#   FUZZ_SECONDS   seconds per target (default 5)     FUZZ_BUILD   build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-5}
jobs=${JOBS:-$(nproc)}

compiler=()
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_CXX_COMPILER=clang++)
else
  echo "fuzz: clang++ not found, replaying the corpus once per target"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler[@]}" -DVARNHOLT_FUZZ=ON \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCH=OFF -DVARNHOLT_WERROR=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes" "$build/work" "$build/logs"
status=0
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$build/fuzz_$name"
  [ -x "$target" ] || { echo "fuzz: no target for corpus $corpus" >&2; status=1; continue; }
  mkdir -p "$build/work/$name"
  log="$build/logs/$name.log"
  if "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" "$build/work/$name" "$corpus" >"$log" 2>&1; then
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || true)
    echo "fuzz $name: ok${runs:+, $runs runs}$(grep -Eo '^replayed [0-9]+ inputs' "$log" | sed 's/^/, /')"
  else
    echo "fuzz $name: FAILED (log: $log)" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
