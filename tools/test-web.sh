#!/usr/bin/env bash
# The browser test (make test-web, and .ci/run): the page of build-web/site/ in Debian's headless
# Chromium, played by tests/web/play.txt and compared with the desktop game's headless run of the
# same script (build/varnholt), then reloaded to see the coins kept. SHOTS=1 also writes the
# screenshots of the menu, shop, wheel and a match at 1280x720 and 2340x1080 to build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
for p in chromium chromium-driver; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ -n "${missing[*]:-}" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
args=(--site build-web/site --native "${BUILD:-build}/varnholt" --out build-web/test)
[ "${SHOTS:-0}" = 1 ] && args+=(--shots)
python3 tools/test-web.py "${args[@]}"
