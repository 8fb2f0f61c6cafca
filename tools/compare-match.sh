#!/usr/bin/env bash
# Plays one seeded scripted match (tests/ports/seeded-match.txt: several enemies, kills, the
# player's death) headless on each given build folder and compares the traces line for line: the
# hits with their damage, the sounds, the panels, the host calls with the game-over score. A
# cross-built game runs under the emulator its build was configured with.
#   tools/compare-match.sh build build-clang build-arm64
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }
script=tests/ports/seeded-match.txt
args=(--headless --scene GameOnePlayer --seed 20 --frames 4800 --host recording --now 2026-03-01T12:00:00
  --input "$script")
out=${MATCH_OUT:-build-match}
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
first=""
status=0
for b in "$@"; do
  name=$(basename "$b")
  if [ ! -x "$b/varnholt" ]; then
    echo "match: $b has no built game ($b/varnholt); build it first" >&2
    status=1
    continue
  fi
  # A folder built without CMake (or copied) names no emulator: the game runs as it is.
  emulator=$(sed -n 's/^VARNHOLT_EMULATOR:INTERNAL=//p' "$b/CMakeCache.txt" 2>/dev/null || true)
  # The data folder has the same name on every run, so logs naming it read alike.
  rm -rf "$out/data" && mkdir -p "$out/data"
  $emulator "$b/varnholt" "${args[@]}" --data-dir "$out/data" --trace "$out/$name.jsonl" >"$out/$name.out" 2>&1 || {
    echo "match: $b/varnholt failed (output in $out/$name.out)" >&2
    status=1
    continue
  }
  hits=$(grep -c '"kind":"hit"' "$out/$name.jsonl" || true)
  kills=$(grep -c '"fighter":"enemy".*"health":\(0\|-\)' "$out/$name.jsonl" || true)
  score=$(grep -o '"kind":"gameover","score":[-0-9]*' "$out/$name.jsonl" | head -1 | grep -o '[-0-9]*$' || true)
  echo "match on $b: $hits hits, $kills enemies killed, game over with score ${score:-none}"
  if [ -z "$first" ]; then
    first=$name
    if [ "$kills" -lt 2 ] || [ -z "$score" ]; then
      echo "match: the scripted match no longer kills several enemies before a game over" >&2
      status=1
    fi
  else
    firstBuild=$1
    if ! cmp -s "$out/$first.jsonl" "$out/$name.jsonl"; then
      echo "match: the trace of $b differs from $firstBuild's; first differences:" >&2
      diff "$out/$first.jsonl" "$out/$name.jsonl" | head -20 >&2
      status=1
    fi
    # The sounds are synthesized by our own code at build time: the same bytes on every build.
    for wav in "$firstBuild"/assets/Sounds/*.wav; do
      cmp -s "$wav" "$b/assets/Sounds/$(basename "$wav")" || {
        echo "match: $b/assets/Sounds/$(basename "$wav") differs from $wav" >&2
        status=1
      }
    done
  fi
done
[ $status -eq 0 ] && echo "match: the traces of $* are identical, and so are their sounds"
exit $status
