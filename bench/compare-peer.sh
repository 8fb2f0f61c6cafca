#!/bin/bash
# Runs the Bench world side by side with another engine's program of the same world, interleaved
# on one machine, and prints the median of each figure per projectile count.
#
#   bench/compare-peer.sh [--build DIR] [--peer DIR] [--frames N] [--rounds R] [COUNT ...]
#
# The peer program (../shared/peers/love-duel by default) runs under LÖVE (apt-get install love),
# as it is, from its own folder. Each round runs every count once for both programs, ours first
# in odd rounds and the peer first in even ones, so that neither always runs on a machine the
# other has just warmed. Printed per count: the medians of ms per frame and of projectiles in
# flight for both, the in-flight difference (both programs carry the same work when it is within
# 3 %), each program's fighters' final positions (the first round's), the peer's time over ours,
# and our frame over the physics library's own step (the goal is at most 1.05). The peer always
# draws its launches from its own generator seeded 1; ours is another generator, so each round
# seeds it with the round's number and the medians span as many launch sequences as rounds (one
# sequence alone reads up to 4 % off: 2.39 to 2.57 in flight for 50 projectiles, seeds 1 to 5).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
# The shared folder sits beside the main repository (a worktree finds it through git).
main=$(cd "$root" && cd "$(git rev-parse --git-common-dir 2>/dev/null || echo .git)/.." 2>/dev/null && pwd) || main=$root
peer="$main/../shared/peers/love-duel"
frames=3600
rounds=3
counts=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --peer) peer=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *)
            [[ "$1" =~ ^[0-9]+$ && "$1" -gt 0 ]] ||
                { echo "compare-peer: not a projectile count: $1" >&2; exit 2; }
            counts+=("$1"); shift ;;
    esac
done
[ ${#counts[@]} -gt 0 ] || counts=(10 50 200 1000 2000)
[[ "$frames" =~ ^[0-9]+$ && "$rounds" =~ ^[0-9]+$ && "$frames" -gt 0 && "$rounds" -gt 0 ]] ||
    { echo "compare-peer: --frames and --rounds take positive whole numbers" >&2; exit 2; }

game="$build/varnholt"
[ -x "$game" ] || { echo "compare-peer: no game at $game (build it first: make build)" >&2; exit 1; }
[ -f "$peer/main.lua" ] || { echo "compare-peer: no peer program at $peer/main.lua" >&2; exit 1; }
command -v love >/dev/null ||
    { echo "compare-peer: LÖVE is not installed (sudo apt-get install love)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/runtime"

# One line per run: program count ms in_flight physics_ms f1x f1y f2x f2y
results="$work/results"
: >"$results"
run_peer() {  # count
    local out
    out=$(XDG_RUNTIME_DIR="$work/runtime" love "$peer" "$1" "$frames" 2>/dev/null) || true
    # "love: N projectiles, F frames, X ms/frame, Y in flight", then "fighter K at X Y" twice
    echo "$out" | awk -v n="$1" '
        /^love:/ { for (i = 1; i < NF; ++i) { if ($(i+1) == "ms/frame,") ms = $i; if ($(i+1) == "in") fl = $i } }
        /^fighter [12] at / { pos[$2] = $4 " " $5 }
        END { if (ms == "" || fl == "" || pos[1] == "" || pos[2] == "") exit 1;
              print "peer", n, ms, fl, "-", pos[1], pos[2] }' >>"$results" ||
        { echo "compare-peer: the peer printed nothing usable for $1 projectiles:" >&2; echo "$out" >&2; exit 1; }
}
run_ours() {  # count round
    local out
    # A data folder of its own: a game running at the same time holds the default one.
    out=$("$game" --headless --scene Bench --bench-projectiles "$1" --frames "$frames" --stats --seed "$2" \
        --data-dir "$work/data") || true
    echo "$out" | tr '\n' ' ' | awk -v n="$1" '{ for (i = 1; i < NF; ++i) v[$i] = $(i+1) }
        END { if (v["frame_ms"] == "" || v["in_flight"] == "" || v["fighter2_y"] == "") exit 1;
              print "ours", n, v["frame_ms"], v["in_flight"], v["physics_ms"],
                  v["fighter1_x"], v["fighter1_y"], v["fighter2_x"], v["fighter2_y"] }' >>"$results" ||
        { echo "compare-peer: the game printed nothing usable for $1 projectiles:" >&2; echo "$out" >&2; exit 1; }
}
for round in $(seq "$rounds"); do
    for n in "${counts[@]}"; do
        if [ $((round % 2)) -eq 1 ]; then run_ours "$n" "$round"; run_peer "$n"; else run_peer "$n"; run_ours "$n" "$round"; fi
        echo "round $round of $rounds, $n projectiles done" >&2
    done
done

median() {  # program count column
    awk -v p="$1" -v n="$2" -v c="$3" '$1 == p && $2 == n { print $c }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
first() {  # program count: the fighters' positions of the first run
    awk -v p="$1" -v n="$2" '$1 == p && $2 == n { printf "(%s,%s) (%s,%s)", $6, $7, $8, $9; exit }' "$results"
}
printf '\n%d frames, %d rounds, medians; ms per frame\n' "$frames" "$rounds"
printf '%6s | %9s %9s | %9s %9s %9s | %8s | %9s %9s | %-24s %-24s\n' N peer in_flight ours physics \
    in_flight flight± peer/ours frame/phys "peer fighters" "our fighters"
for n in "${counts[@]}"; do
    pm=$(median peer "$n" 3) pf=$(median peer "$n" 4)
    om=$(median ours "$n" 3) of=$(median ours "$n" 4) op=$(median ours "$n" 5)
    awk -v n="$n" -v pm="$pm" -v pf="$pf" -v om="$om" -v of="$of" -v op="$op" \
        -v pp="$(first peer "$n")" -v ourp="$(first ours "$n")" 'BEGIN {
        printf "%6d | %9.5f %9.2f | %9.5f %9.5f %9.2f | %+7.1f%% | %8.2fx %9.3f | %-24s %-24s\n",
            n, pm, pf, om, op, of, (pf > 0 ? (of - pf) / pf * 100 : 0), pm / om, om / op, pp, ourp }'
done
