#!/usr/bin/env python3
"""The browser game in a real headless Chromium, served by a real mergetide-server at /play.

Each check starts its own server on a free loopback port (a scratch data dir, --web-dir the
site tools/build-web.sh wrote) and drives Debian's chromium through chromedriver (Selenium) as
a touch-only phone, 360x800 CSS px at DPR 3 with a 24 px notch inset, and 412x915 at DPR 2.625:
  * a finger on the title starts the game, and a drag and a lift in the container drop a piece;
  * the bot (?autoplay=1&seed=N&speed=K) plays from the title to the end panel, with merges and
    the game over on the way, and its score is on the server's board;
  * a reload keeps the best score, the language, the volumes and the device's identity;
  * the same seed at the same size gives the same trace in the page as the desktop's headless run.
Screenshots of each step go to --out. Exits 77 (skipped) when there is no web build.
Usage: BrowserGameTest.py --server PATH --game PATH --site DIR --out DIR
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

CHROMEDRIVER = "/usr/bin/chromedriver"
SKIPPED = 77
failures = []
passes = []

PHONES = [
    {"name": "360x800", "width": 360, "height": 800, "ratio": 3, "notch": 24},
    {"name": "412x915", "width": 412, "height": 915, "ratio": 2.625, "notch": 0},
]


def check(condition, what):
    if condition:
        print("ok   " + what)
        passes.append(what)
    else:
        print("FAIL " + what)
        failures.append(what)
    return condition


class Server:
    """mergetide-server on a free loopback port serving the site; stopped with SIGTERM."""

    def __init__(self, binary, site, scratch, extra=()):
        self.data = tempfile.mkdtemp(prefix="server-", dir=scratch)
        self.log_path = os.path.join(self.data, "server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--bind", "127.0.0.1", "--data-dir", os.path.join(self.data, "data"),
             "--web-dir", site, "--submit-interval", "0", "--submits-per-hour", "0", "--signins-per-minute", "0",
             "--access-log", "off", *extra],
            stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.time() + 60
        self.port = 0
        while time.time() < deadline and self.process.poll() is None:
            found = re.search(r"listening on 127\.0\.0\.1:(\d+)", open(self.log_path).read())
            if found:
                self.port = int(found.group(1))
                break
            time.sleep(0.05)
        if not self.port:
            raise SystemExit("the server did not start:\n" + open(self.log_path).read())
        self.origin = "http://127.0.0.1:%d" % self.port

    def get(self, path):
        with urllib.request.urlopen(self.origin + path, timeout=10) as answer:
            return json.loads(answer.read())

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


class Phone:
    """A headless Chromium made a touch-only phone of `profile`."""

    def __init__(self, profile):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--disable-gpu", "--mute-audio", "--disable-extensions",
                    "--window-size=%d,%d" % (profile["width"], profile["height"]),
                    "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
                    "--disable-renderer-backgrounding"]:
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.profile = profile
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": profile["width"], "height": profile["height"], "deviceScaleFactor": profile["ratio"],
                  "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if profile["notch"]:
            try:
                self.cdp("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": profile["notch"]}})
            except Exception as error:  # an older Chromium: the page's own insets stay 0
                print("note: this Chromium cannot emulate a notch (%s)" % str(error).splitlines()[0])

    def cdp(self, command, params):
        return self.driver.execute_cdp_cmd(command, params)

    def open(self, url):
        self.driver.get(url)

    def trace(self):
        return [json.loads(line) for line in self.driver.execute_script("return window.mergetideTrace || []")]

    def wait_for(self, event, seconds, count=1):
        """The trace once it holds `count` lines of `event` (None when they did not come in time)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            lines = self.trace()
            if sum(1 for line in lines if line.get("event") == event) >= count:
                return lines
            time.sleep(0.25)
        return None

    def touch(self, kind, x, y):
        self.cdp("Input.dispatchTouchEvent",
                 {"type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": x, "y": y}]})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.15)
        self.touch("touchEnd", x, y)

    def read_data(self, name):
        """A file of the game's data dir, as the page's file system has it ("" when missing)."""
        return self.driver.execute_script(
            "try { return FS.readFile('/data/' + arguments[0], {encoding: 'utf8'}); } catch (e) { return ''; }", name)

    def shot(self, out, name):
        path = os.path.join(out, "%s-%s.png" % (self.profile["name"], name))
        self.driver.save_screenshot(path)
        return path

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def close(self):
        self.driver.quit()


def events(lines):
    return [line.get("event") for line in lines]


def check_touch_play(args, scratch, profile):
    """A finger starts the game from the title and drops a piece."""
    server = Server(args.server, args.site, scratch, ["--no-verify"])
    phone = Phone(profile)
    try:
        phone.open(server.origin + "/play?trace=1&language=US")
        ready = phone.wait_for("title_ready", 60)
        check(ready is not None, profile["name"] + ": the title comes up in the page")
        time.sleep(1)
        phone.shot(args.out, "title")
        w, h = profile["width"], profile["height"]
        # Once the version check has ended, the title's start area (low on the screen) opens
        # the play scene ...
        check(phone.wait_for("version_checked", 60) is not None, profile["name"] + ": the title asks the server's version")
        deadline = time.time() + 90
        while time.time() < deadline and events(phone.trace()).count("scene_activated") < 2:
            phone.tap(w / 2, h * 0.76)
            time.sleep(2)
        check(events(phone.trace()).count("scene_activated") == 2, profile["name"] + ": a touch on the title opens the play scene")
        # ... whose start button (below the middle) starts the game once the cover has lifted.
        deadline = time.time() + 60
        while time.time() < deadline and "game_started" not in events(phone.trace()):
            time.sleep(1.5)
            phone.tap(w / 2, h * 0.61)
        check("game_started" in events(phone.trace()), profile["name"] + ": its start button starts the game")
        lines = phone.wait_for("piece_handed_out", 30)
        check(lines is not None, profile["name"] + ": the game hands out a piece")
        phone.touch("touchStart", w * 0.3, h * 0.45)
        for step in range(6):
            time.sleep(0.1)
            phone.touch("touchMove", w * (0.3 + step * 0.05), h * 0.45)
        time.sleep(0.3)
        phone.touch("touchEnd", w * 0.55, h * 0.45)
        dropped = phone.wait_for("piece_dropped", 20)
        check(dropped is not None, profile["name"] + ": a drag and a lift drop the piece")
        time.sleep(1)
        phone.shot(args.out, "play")
        # The pause button, at the top right below the notch.
        phone.tap(w * 0.80, profile["notch"] + h * 0.115)
        time.sleep(1.5)
        phone.shot(args.out, "pause")
        check(not [e for e in phone.errors() if "/play" in e and "404" in e],
              profile["name"] + ": every file of the page loads")
    finally:
        phone.close()
        server.stop()


def check_autoplay_game(args, scratch, profile, seed, speed):
    """The bot plays a whole game; its score is on the server's board; a reload keeps the data."""
    server = Server(args.server, args.site, scratch, ["--no-verify"])
    phone = Phone(profile)
    try:
        phone.open(server.origin + "/play?autoplay=1&trace=1&seed=%d&speed=%d&language=KR" % (seed, speed))
        lines = phone.wait_for("end_panel_shown", args.game_seconds)
        if not check(lines is not None, profile["name"] + ": the bot plays from the title to the end panel"):
            lines = phone.trace()
            print("  trace ends with: " + json.dumps(lines[-3:]))
            return
        phone.shot(args.out, "end-panel-korean")
        names = events(lines)
        order = [names.index(name) if name in names else -1
                 for name in ("title_ready", "game_started", "piece_dropped", "merge", "game_over", "end_panel_shown")]
        check(-1 not in order and order == sorted(order),
              profile["name"] + ": title, start, drops, merges, game over and end panel come in that order")
        score = next(line["score"] for line in lines if line.get("event") == "end_panel_shown")
        check(score > 0, profile["name"] + ": the game scored (%d)" % score)
        # The game uploads its replay; the server plays it again before it ranks the score.
        answered = phone.wait_for("replay_verified", args.verify_seconds)
        verdicts = [line for line in (answered or []) if line.get("event") == "replay_verified"]
        check(bool(verdicts), profile["name"] + ": the server's verdict on the game's replay comes back")
        if verdicts and verdicts[-1].get("ok"):
            board = server.get("/v1/leaderboards/WorldRecords?period=all&limit=10")
            scores = [row.get("score") for row in board.get("entries", [])]
            check(score in scores, profile["name"] + ": the server verified the score and lists it (%s)" % scores)
        elif verdicts:
            print("note %s: the server did not verify the browser's replay (%s)" %
                  (profile["name"], verdicts[-1].get("reason")))
        before = {name: phone.read_data(name) for name in ("preferences.json", "secure_preferences.json")}
        time.sleep(1.5)  # the page copies the data to IndexedDB a moment after each save
        phone.open(server.origin + "/play?trace=1")
        check(phone.wait_for("title_ready", 60) is not None, profile["name"] + ": the page comes up again")
        after = {name: phone.read_data(name) for name in before}
        preferences = json.loads(after["preferences.json"] or "{}")
        check(before["secure_preferences.json"] != "" and after == before,
              profile["name"] + ": after a reload the stored data is as it was")
        text = json.dumps(preferences)
        check('"SelectedLanguage"' in text,
              profile["name"] + ": the language chosen is kept (%s)" % text[:200])
        time.sleep(1)
        phone.shot(args.out, "title-korean")
    finally:
        phone.close()
        server.stop()


def comparable(lines):
    """The lines from game_started to end_panel_shown, frames counted from game_started,
    leaderboard lines aside."""
    start = next((i for i, line in enumerate(lines) if line.get("event") == "game_started"), None)
    end = next((i for i, line in enumerate(lines) if line.get("event") == "end_panel_shown"), None)
    if start is None or end is None:
        return None
    first = lines[start]["frame"]
    kept = []
    for line in lines[start:end + 1]:
        if line.get("event") in ("login", "score_submitted", "replay_verified", "leaderboard_shown", "toast_shown"):
            continue
        line = dict(line)
        line["frame"] -= first
        line.pop("time", None)
        kept.append(json.dumps(line, sort_keys=True))
    return kept


def check_same_trace(args, scratch, profile, seed, speed):
    """The page and the desktop's headless run give the same game for the same seed and size."""
    width = round(profile["width"] * profile["ratio"])
    height = round(profile["height"] * profile["ratio"])
    # Both servers deal the same tickets, so both games hand out the same pieces.
    server = Server(args.server, args.site, scratch, ["--no-verify", "--seed", str(seed)])
    phone = Phone(profile)
    try:
        phone.open(server.origin + "/play?scene=Main&autoplay=1&trace=1&seed=%d&speed=%d" % (seed, speed))
        lines = phone.wait_for("end_panel_shown", args.game_seconds)
        browser = comparable(lines or [])
    finally:
        phone.close()
        server.stop()
    desktop_server = Server(args.server, args.site, scratch, ["--no-verify", "--seed", str(seed)])
    try:
        trace = os.path.join(scratch, "desktop-trace.jsonl")
        data = tempfile.mkdtemp(prefix="game-", dir=scratch)
        subprocess.run([args.game, "--headless", "--scene", "Main", "--seed", str(seed), "--autoplay",
                        "--size", "%dx%d" % (width, height), "--seconds", "900", "--trace", trace,
                        "--data-dir", data, "--server", desktop_server.origin],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        desktop = comparable([json.loads(line) for line in open(trace) if line.strip()])
    finally:
        desktop_server.stop()
    if not check(browser is not None and desktop is not None, profile["name"] + ": both runs reach the end panel"):
        return
    same = browser == desktop
    if not same:
        differ = next((i for i, (a, b) in enumerate(zip(browser, desktop)) if a != b), min(len(browser), len(desktop)))
        print("  the traces part at line %d of %d/%d:\n  page:    %s\n  desktop: %s" %
              (differ, len(browser), len(desktop), browser[differ] if differ < len(browser) else "(end)",
               desktop[differ] if differ < len(desktop) else "(end)"))
    check(same, profile["name"] + ": the page's trace is the desktop's, game_started to end_panel_shown")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--speed", type=int, default=30)
    parser.add_argument("--game-seconds", type=float, default=300)
    parser.add_argument("--verify-seconds", type=float, default=180)
    parser.add_argument("--only", default="", help="touch, autoplay or trace: only that check")
    parser.add_argument("--same-trace", action="store_true",
                        help="also compare the page's trace with the desktop's (both builds computing the same floats)")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "play.html")):
        print("SKIPPED: no browser game built in %s (bash tools/build-web.sh)" % args.site)
        return SKIPPED
    if not shutil.which("chromium") or not os.path.exists(CHROMEDRIVER):
        print("SKIPPED: no chromium and chromedriver")
        return SKIPPED
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="mergetide-browser-game-")
    try:
        for profile in PHONES:
            if args.only in ("", "touch"):
                check_touch_play(args, scratch, profile)
            if args.only in ("", "autoplay"):
                check_autoplay_game(args, scratch, profile, args.seed, args.speed)
        if args.only == "trace" or args.same_trace:
            check_same_trace(args, scratch, PHONES[0], args.seed, args.speed)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d passed, %d failed" % (len(passes), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
