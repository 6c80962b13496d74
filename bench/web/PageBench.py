#!/usr/bin/env python3
"""Figures of the browser game in headless Chromium against a real mergetide-server on loopback
(run by hand: bash tools/build-web.sh first; figures only, nothing is asserted):
  * bytes over the wire on a first visit and on a revisit (the service worker keeps the build);
  * navigation start to the title's first drawn frame, first visit and revisit;
  * main-thread CPU of the page per game frame while the bot plays at 60 frames a second
    (?autoplay=1&seed=N&speed=1), and the share of one core that is.
Usage: PageBench.py --server PATH --site DIR [--seconds S]
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import BrowserGameTest as game  # noqa: E402


def wire_bytes(phone):
    return phone.driver.execute_script(
        "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".reduce((sum, e) => sum + (e.transferSize || 0), 0)")


def first_frame(phone, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        at = phone.driver.execute_script("return window.mergetideFirstFrame")
        if at is not None:
            return at
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="mergetide-page-bench-")
    server = game.Server(args.server, args.site, scratch, ["--no-verify"])
    phone = game.Phone(game.PHONES[0])
    try:
        phone.open(server.origin + "/play")
        shown = first_frame(phone)
        time.sleep(3)  # the service worker installs and keeps the build
        print("first visit: %d bytes over the wire, first frame %.0f ms after navigation" % (wire_bytes(phone), shown))
        phone.open(server.origin + "/play")
        shown = first_frame(phone)
        print("revisit:     %d bytes over the wire, first frame %.0f ms after navigation" % (wire_bytes(phone), shown))

        phone.open(server.origin + "/play?autoplay=1&seed=1&speed=1&trace=1")
        phone.wait_for("game_started", 120)
        phone.cdp("Performance.enable", {})
        # At ?speed=1 the game runs one frame each animation frame: these are counted.
        phone.driver.execute_script(
            "window.benchFrames = 0; (function count() { window.benchFrames++; requestAnimationFrame(count); })();")

        def sample():
            metrics = {m["name"]: m["value"] for m in phone.cdp("Performance.getMetrics", {})["metrics"]}
            frame = phone.driver.execute_script("return window.benchFrames")
            return metrics.get("TaskDuration", 0), time.time(), frame

        busy0, wall0, frame0 = sample()
        time.sleep(args.seconds)
        busy1, wall1, frame1 = sample()
        frames = max(1, frame1 - frame0)
        print("autoplay:    %.2f ms of page CPU a game frame over %d frames (%.1f frames/s), %.0f%% of a core" %
              ((busy1 - busy0) * 1000 / frames, frames, frames / (wall1 - wall0), 100 * (busy1 - busy0) / (wall1 - wall0)))
    finally:
        phone.close()
        server.stop()


if __name__ == "__main__":
    main()
