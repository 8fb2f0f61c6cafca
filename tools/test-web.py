#!/usr/bin/env python3
"""Plays the browser build in Debian's headless Chromium (through chromedriver) and checks it.

  tools/test-web.py --site build-web/site --native build/varnholt [--out build-web/test] [--shots]

1. The page runs tests/web/play.txt from the start (the loading screen, the menu, the daily
   calendar's reward collected, a one-player match through an enemy's death); the trace read from
   the page must equal the desktop game's headless run of the same script, seed and clock in
   every event the game's own code decides (all but the diagnostic lines), and the coins stored
   in the page's IndexedDB must be the desktop run's.
2. The page is loaded again: the coins read back from IndexedDB are the same.
With --shots, screenshots of the menu, the shop, the wheel and a match at 1280x720 and 2340x1080
are written to the output folder too. Also measured: the bytes the page downloads (as sent
plain, gzip and brotli) and the time from navigation to the first interactive menu frame.
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = "3"
NOW = "2026-03-01T12:00:00"
FRAMES = 1000


def fail(msg):
    print("test-web: " + msg, file=sys.stderr)
    sys.exit(1)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        # Every request the page makes is kept: only the page's own folder may be asked.
        self.server.requests.append(self.path)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    """The few WebDriver calls the test needs, over chromedriver's HTTP interface."""

    def __init__(self, profile, width, height, ratio=1):
        self.port = free_port()
        self.proc = subprocess.Popen(["chromedriver", "--port=%d" % self.port],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        for _ in range(100):
            try:
                self.call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:loggingPrefs": {"browser": "ALL"},
                                                 "goog:chromeOptions": {
            "binary": "/usr/bin/chromium",
            "args": ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                     "--window-size=%d,%d" % (width, height), "--user-data-dir=" + profile,
                     "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--disable-gpu-sandbox"]}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]
        # The page's size in its own units, and the device's pixels to each (a phone has 2 or 3).
        self.s("POST", "/goog/cdp/execute", {"cmd": "Emulation.setDeviceMetricsOverride", "params": {
            "width": width // ratio, "height": height // ratio, "deviceScaleFactor": ratio, "mobile": ratio > 1}})

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(req, timeout=300) as r:
            v = json.loads(r.read())
        return v.get("value", v)

    def s(self, method, path, body=None):
        return self.call(method, "/session/%s%s" % (self.session, path), body)

    def go(self, url):
        self.s("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self.s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.s("GET", "/screenshot")))

    def wait_done(self, timeout):
        end = time.time() + timeout
        while time.time() < end:
            done = self.js("return window.varnholt ? window.varnholt.done : null;")
            if done is not None:
                return done
            time.sleep(0.2)
        fail("the page did not finish its run in %d s; its console:\n  " % timeout + "\n  ".join(self.console()[-20:]))

    def console(self):
        """The page's console lines since the last call."""
        return [e.get("message", "") for e in self.s("POST", "/se/log", {"type": "browser"})]

    def close(self):
        try:
            self.call("DELETE", "/session/" + self.session)
        finally:
            self.proc.terminate()
            self.proc.wait()


def game_events(text, data_dir):
    """The events the game's code decides: all but its diagnostic lines, the data folder's path
    named alike."""
    out = []
    for line in text.splitlines():
        if not line.strip():
            continue
        ev = json.loads(line)
        if ev.get("kind") == "log":
            continue
        out.append(json.dumps(ev, sort_keys=True).replace(data_dir, "DATA"))
    return out


def coins_of(db_bytes, where):
    with tempfile.NamedTemporaryFile(suffix=".db") as f:
        f.write(db_bytes)
        f.flush()
        row = sqlite3.connect(f.name).execute("select value from kv where key='coins'").fetchone()
    if row is None:
        fail("no coins stored in " + where)
    return int(row[0])


READ_DB = """
const d = arguments[0];
try { const b = Module.FS.readFile('/data/settings.db'); let s = '';
      for (let i = 0; i < b.length; i += 4096) s += String.fromCharCode.apply(null, b.subarray(i, i + 4096));
      return btoa(s); } catch (e) { return null; }"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "varnholt"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build-web", "test"))
    ap.add_argument("--shots", action="store_true")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="varnholt-web-")
    try:
        run(a, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(a, work):
    # The page's folder with the test's scripts beside it.
    served = os.path.join(work, "site")
    os.makedirs(served)
    for name in os.listdir(a.site):
        os.symlink(os.path.join(os.path.abspath(a.site), name), os.path.join(served, name))
    scripts = os.path.join(ROOT, "tests", "web")
    for name in os.listdir(scripts):
        if os.path.lexists(os.path.join(served, name)):
            os.unlink(os.path.join(served, name))
        shutil.copy(os.path.join(scripts, name), served)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=served))
    server.requests = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = "http://127.0.0.1:%d/" % server.server_address[1]

    # The desktop game's headless run of the same script.
    native_data = os.path.join(work, "native-data")
    native_trace = os.path.join(a.out, "native.jsonl")
    # The page has no user name: the desktop run has none either.
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("USER", None)
    subprocess.run([a.native, "--headless", "--host", "desktop", "--seed", SEED, "--now", NOW,
                    "--frames", str(FRAMES), "--size", "1280x720", "--input", os.path.join(scripts, "play.txt"),
                    "--trace", native_trace, "--data-dir", native_data,
                    "--promo-url", origin + "promo"], check=True, env=env, stdout=subprocess.DEVNULL)
    with open(os.path.join(native_data, "settings.db"), "rb") as f:
        native_coins = coins_of(f.read(), "the desktop run's settings")

    d = Driver(os.path.join(work, "profile"), 1280, 720)
    try:
        query = "?input=play.txt&seed=%s&now=%s&frames=%d" % (SEED, NOW, FRAMES)
        t0 = time.time()
        d.go(origin + "index.html" + query)
        code = d.wait_done(240)
        took = time.time() - t0
        d.screenshot(os.path.join(a.out, "play-end.png"))
        if code != 0:
            fail("the page's run ended with %s; its console:\n  " % code + "\n  ".join(d.console()[-20:]))
        trace = d.js("return window.varnholt.trace();")
        with open(os.path.join(a.out, "browser.jsonl"), "w") as f:
            f.write(trace)
        with open(native_trace) as f:
            native = game_events(f.read(), native_data)
        browser = game_events(trace, "/data")
        kinds = {k: sum(1 for e in browser if '"kind": "%s"' % k in e) for k in ("scene", "panel", "tap", "hit", "sound")}
        print("test-web: the page played %d frames in %.1f s: %s" % (FRAMES, took,
              ", ".join("%d %s" % (n, k) for k, n in kinds.items())))
        if not any('"kind": "hit"' in e and '"fighter": "enemy"' in e and '"health": 0' in e for e in browser):
            fail("the scripted match no longer kills an enemy")
        if native != browser:
            import difflib
            diff = list(difflib.unified_diff(native, browser, "desktop", "browser", lineterm="", n=1))
            fail("the page's trace differs from the desktop's:\n" + "\n".join(diff[:30]))
        print("test-web: its %d events are the desktop's, one for one" % len(browser))
        stored = d.js(READ_DB)
        if stored is None:
            fail("the page has no stored settings")
        coins = coins_of(base64.b64decode(stored), "the page's settings")
        if coins != native_coins:
            fail("the page stored %d coins, the desktop %d" % (coins, native_coins))
        # The page writes IndexedDB after the game's last flush; it is given a moment to end.
        time.sleep(1)

        # A reload reads the stored progress back.
        d.go(origin + "index.html?input=idle.txt&frames=30")
        if d.wait_done(60) != 0:
            fail("the reloaded page's run failed; its console:\n  " + "\n  ".join(d.console()[-20:]))
        stored = d.js(READ_DB)
        if stored is None or coins_of(base64.b64decode(stored), "the reloaded page") != coins:
            fail("the reloaded page lost the coins (had %d)" % coins)
        print("test-web: a reload keeps the %d coins" % coins)
        outside = [p for p in server.requests if not p.startswith("/")]
        if outside:
            fail("the page asked for addresses outside its folder: %s" % outside[:5])

        # The start as a player meets it: the first frame drawn, and the menu up and taking taps.
        d.go(origin + "index.html?measure=1")
        end = time.time() + 60
        while time.time() < end and d.js("return window.varnholt.menuShownMs;") is None:
            time.sleep(0.1)
        first, menu = d.js("return [window.varnholt.firstFrameMs, window.varnholt.menuShownMs];")
        if menu is None:
            fail("the menu did not come up within 60 s")
        print("test-web: from the page's request, the first frame was drawn after %.0f ms and the menu was up "
              "after %.0f ms (its loading screen shows 1 s by design)" % (first, menu))
    finally:
        d.close()

    refused_storage(origin, work)
    early_end(origin, work)
    sizes(a.site)
    if a.shots:
        shots(a, origin, work)
    server.shutdown()


def refused_storage(origin, work):
    """A browser that refuses the page its storage: the game says so once and plays on."""
    d = Driver(os.path.join(work, "profile-refused"), 1280, 720)
    try:
        d.s("POST", "/goog/cdp/execute", {"cmd": "Page.addScriptToEvaluateOnNewDocument", "params": {
            "source": "IDBObjectStore.prototype.put = function () {"
                      " throw new DOMException('refused by the test', 'QuotaExceededError'); };"}})
        d.go(origin + "index.html?input=shop.txt&seed=%s&now=%s&frames=700" % (SEED, NOW))
        code = d.wait_done(240)
        trace = d.js("return window.varnholt.trace();")
    finally:
        d.close()
    said = [l for l in trace.splitlines() if "refused to store the data folder" in l]
    if code != 0 or len(said) != 1 or '"name":"ShowShop"' not in trace:
        fail("with its storage refused the page ended with %s, said so %d times, and %s the shop"
             % (code, len(said), "reached" if '"name":"ShowShop"' in trace else "did not reach"))
    print("test-web: with its storage refused, the page says so once and plays on")


def early_end(origin, work):
    """A run that ends before its frames (an unknown scene) tells the page its exit code at once."""
    d = Driver(os.path.join(work, "profile-early"), 1280, 720)
    try:
        t0 = time.time()
        d.go(origin + "index.html?scene=NoSuchScene&frames=30")
        code = d.wait_done(30)
        took = time.time() - t0
        lines = d.console()
    finally:
        d.close()
    if code != 2 or not any("unknown scene NoSuchScene" in l for l in lines):
        fail("with an unknown scene the page ended with %s; its console:\n  " % code + "\n  ".join(lines[-20:]))
    print("test-web: a run that ends before its frames tells the page its code (%s) after %.1f s" % (code, took))


def sizes(site):
    total = {"plain": 0, "gzip": 0, "brotli": 0}
    for name in ("index.html", "varnholt.js", "varnholt.wasm", "varnholt.data"):
        with open(os.path.join(site, name), "rb") as f:
            b = f.read()
        total["plain"] += len(b)
        total["gzip"] += len(gzip.compress(b, 9))
        if shutil.which("brotli"):
            total["brotli"] += len(subprocess.run(["brotli", "-c", "-q", "11"], input=b,
                                                  stdout=subprocess.PIPE, check=True).stdout)
    print("test-web: the page downloads %.2f MB (%.2f MB gzip, %.2f MB brotli)" % tuple(
        total[k] / 1e6 for k in ("plain", "gzip", "brotli")))


def shots(a, origin, work):
    """Each from a fresh profile: the scripts play from a first start."""
    for w, h, ratio in ((1280, 720, 1), (2340, 1080, 3)):
        for name, script, frames in (("menu", "idle.txt", 420), ("shop", "shop.txt", 620),
                                     ("wheel", "wheel.txt", 620), ("match", "play.txt", 900)):
            d = Driver(os.path.join(work, "profile-%s-%d" % (name, w)), w, h, ratio)
            try:
                d.go(origin + "index.html?input=%s&seed=%s&now=%s&frames=%d" % (script, SEED, NOW, frames))
                d.wait_done(240)
                path = os.path.join(a.out, "%s-%dx%d.png" % (name, w, h))
                d.screenshot(path)
                print("test-web: " + path)
            finally:
                d.close()


if __name__ == "__main__":
    main()
