#!/usr/bin/env bash
# The screenshot sweep: every screen of the layout table (loading, menu, every panel, the shop's
# states, the wheel, the calendar, the match and its cards, two players, the desktop host's
# overlays) at 1024x768, 1280x720, 2340x1080 and 2560x1080, drawn headless and saved as PNGs, and
# a contact sheet a screen (OUT_DIR/sheets/NAME.png: the four sizes across, a row a language).
#   tools/screen-sweep.sh [OUT_DIR] [BUILD_DIR]
# SWEEP_LANGUAGES="local_en local_ar local_de local_ru" (the default) and SWEEP_SCREENS="Menu Pause"
# narrow it down; screen names are those of tests/support/EveryScreen.h.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-sweep}
build=${2:-build}
[ -x "$build/unit_tests" ] || { echo "sweep: no $build/unit_tests (build the tests first)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
VARNHOLT_SWEEP_DIR="$out" VARNHOLT_SWEEP_LANGUAGES="${SWEEP_LANGUAGES:-}" VARNHOLT_SWEEP_SCREENS="${SWEEP_SCREENS:-}" \
  "$build/unit_tests" --gtest_filter='ScreenSweep.*' --gtest_brief=1
echo "sweep: $(ls "$out"/*.png | wc -l) pictures in $out, sheets in $out/sheets"
