#!/bin/bash
# Runs the Bench world side by side with another engine's program of the same world, interleaved
# on one machine, and prints the median of each figure per projectile count.
#
#   bench/compare-peer.sh [--build DIR] [--peer DIR] [--frames N] [--rounds R] [COUNT ...]
#
# The peer program runs under LÖVE (apt-get install love). Besides the program as it stands, a
# corrected copy runs too, made in a temporary folder with two lines changed:
#   - after its relaunch turns a stuck projectile dynamic again it sets the mass back to 1.5: the
#     library recomputes the mass from the shape's density when a body's type changes, so every
#     relaunched projectile weighed 0.00009 and its launch impulse threw it out of the world in a
#     step or two, counted as flying;
#   - it sets one world unit to one metre (LÖVE's default is 30 units a metre, which scales the
#     library's contact tolerances to a world 30 times smaller than the one defined).
# Only the corrected copy carries the same work as the world defined for both; its in-flight
# count is the one to compare with ours.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
peer="$root/../shared/peers/love-duel"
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
            [[ "$1" =~ ^[0-9]+$ ]] || { echo "compare-peer: not a projectile count: $1" >&2; exit 2; }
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
mkdir "$work/fixed" "$work/runtime"
cp "$peer"/*.lua "$work/fixed/"
sed -i 's/s\.body:setType("dynamic"); s\.stuck = nil/&; s.body:setMass(1.5)/' "$work/fixed/main.lua"
sed -i 's/^\( *\)world = love\.physics\.newWorld(/\1love.physics.setMeter(1)\n&/' "$work/fixed/main.lua"
if ! grep -qF 's.stuck = nil; s.body:setMass(1.5)' "$work/fixed/main.lua" ||
    ! grep -qF 'love.physics.setMeter(1)' "$work/fixed/main.lua"; then
    echo "compare-peer: the peer program has changed; the corrected copy could not be made" >&2
    exit 1
fi

# One line per run: program count ms in_flight [physics_ms]
results="$work/results"
: >"$results"
run_love() {  # dir label count
    local line
    line=$(XDG_RUNTIME_DIR="$work/runtime" love "$1" "$3" "$frames" 2>/dev/null | tail -1)
    # "love: N projectiles, F frames, X ms/frame, Y in flight"
    echo "$line" | awk -v p="$2" -v n="$3" '{ for (i = 1; i <= NF; ++i) { if ($(i+1) == "ms/frame,") ms = $i;
        if ($(i+1) == "in") fl = $i } } END { if (ms == "") exit 1; print p, n, ms, fl, "-" }' >>"$results" ||
        { echo "compare-peer: $2 printed nothing usable for $3 projectiles: $line" >&2; exit 1; }
}
for round in $(seq "$rounds"); do
    for n in "${counts[@]}"; do
        run_love "$peer" peer "$n"
        run_love "$work/fixed" fixed "$n"
        "$game" --headless --scene Bench --bench-projectiles "$n" --frames "$frames" --stats --seed 1 |
            tr '\n' ' ' | awk -v n="$n" '{ for (i = 1; i < NF; ++i) v[$i] = $(i+1) }
                END { print "ours", n, v["frame_ms"], v["in_flight"], v["physics_ms"] }' >>"$results"
        echo "round $round of $rounds, $n projectiles done" >&2
    done
done

median() {  # program count column
    awk -v p="$1" -v n="$2" -v c="$3" '$1 == p && $2 == n { print $c }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '\n%d frames, %d rounds, medians; ms per frame\n' "$frames" "$rounds"
printf '%6s | %9s %9s | %9s %9s | %9s %9s %9s | %10s %10s %9s\n' N peer in_flight corrected \
    in_flight ours physics in_flight peer/ours corr/ours frame/phys
for n in "${counts[@]}"; do
    pm=$(median peer "$n" 3) pf=$(median peer "$n" 4) fm=$(median fixed "$n" 3) ff=$(median fixed "$n" 4)
    om=$(median ours "$n" 3) of=$(median ours "$n" 4) op=$(median ours "$n" 5)
    awk -v n="$n" -v pm="$pm" -v pf="$pf" -v fm="$fm" -v ff="$ff" -v om="$om" -v of="$of" -v op="$op" 'BEGIN {
        printf "%6d | %9.4f %9.2f | %9.4f %9.2f | %9.4f %9.4f %9.2f | %9.2fx %9.2fx %9.3f\n",
            n, pm, pf, fm, ff, om, op, of, pm / om, fm / om, om / op }'
done
