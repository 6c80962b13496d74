#!/usr/bin/env python3
"""The leaderboard pages in a real headless Chromium, against a real mergetide-server.

Starts the server on a free loopback port with a scratch data dir, seeds players through the
API, then drives Debian's chromium through its chromedriver with Selenium:
  the board's ranks and names in order, tabs and paging with the script and without it,
  search, a player's page against the API's rank, names full of markup shown as text with no
  script run and no request leaving the origin, Korean and Russian words, and screenshots at
  360 px and 1280 px (light and dark) with the page weight and first contentful paint, written
  to the folder given with --out.
Usage: BrowserTest.py --server PATH --out DIR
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

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMEDRIVER = "/usr/bin/chromedriver"
SCRIPT_NAME = "<script>window.p=1</script>"
IMAGE_NAME = "\"'><img src=x onerror=p=2>"
LONG_NAME = "W" * 32  # the longest name, with nowhere to break a line
failures = []


def check(condition, what):
    if condition:
        print("ok   " + what)
    else:
        print("FAIL " + what)
        failures.append(what)


class Server:
    """mergetide-server on a free loopback port; stopped with SIGTERM at the end."""

    def __init__(self, binary, data_dir):
        self.log_path = os.path.join(data_dir, "server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--bind", "127.0.0.1", "--data-dir", os.path.join(data_dir, "data"),
             "--submit-interval", "0", "--submits-per-hour", "0", "--signins-per-minute", "0",
             "--access-log", "off", "--no-verify"],
            stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.time() + 30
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

    def call(self, method, path, body=None, token=None):
        request = urllib.request.Request(self.origin + path, method=method,
                                         data=None if body is None else json.dumps(body).encode())
        request.add_header("Content-Type", "application/json")
        if token:
            request.add_header("Authorization", "Bearer " + token)
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.loads(answer.read())

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def seed(server):
    """Signs in 231 players and submits their scores; returns {name: (player_id, token)}."""
    players = {}
    names = ["Player%03d" % i for i in range(225)] + ["Zoë Tide", "김바다", SCRIPT_NAME, IMAGE_NAME, "Tied Twin",
                                                      LONG_NAME]
    for i, name in enumerate(names):
        signed = server.call("POST", "/v1/auth/device", {"device_secret": "browser-test-device-%04d-padding-padding" % i,
                                                         "name": name})
        players[name] = (signed["player_id"], signed["token"])
    scores = {name: 100_000 - 37 * i for i, name in enumerate(names)}
    scores["Tied Twin"] = scores["Player010"]  # the same score: the same rank, listed after
    scores["Zoë Tide"] = 99_999
    for name in names:
        server.call("POST", "/v1/leaderboards/WorldRecords/scores", {"score": scores[name]}, players[name][1])
    return players


def browser(scripts=True, language="en-US", user_dir=None):
    options = webdriver.ChromeOptions()
    for flag in ["--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                 "--disable-dev-shm-usage", "--hide-scrollbars", "--user-data-dir=" + user_dir, "--lang=" + language]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox cannot run as root
    prefs = {"intl.accept_languages": language}
    if not scripts:
        prefs["profile.managed_default_content_settings.javascript"] = 2
    options.add_experimental_option("prefs", prefs)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(30)
    return driver


def board_rows(driver):
    rows = []
    for row in driver.find_elements(By.CSS_SELECTOR, "#board-table tbody tr"):
        cells = row.find_elements(By.TAG_NAME, "td")
        rows.append((int(cells[0].text), cells[1].text, int(re.sub(r"\D", "", cells[2].text))))
    return rows


def api_rows(server, period, limit=100, cursor=None):
    path = "/v1/leaderboards/WorldRecords?period=%s&limit=%d" % (period, limit)
    if cursor:
        path += "&cursor=" + cursor
    page = server.call("GET", path)
    return [(e["rank"], e["name"], e["score"]) for e in page["entries"]], page["next_cursor"]


def requests_seen(driver):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def wait_for(driver, condition, what):
    def settled(d):
        try:
            return condition(d)
        except Exception:  # the board is being swapped: look again
            return False
    try:
        # Generous: it returns as soon as the condition holds; a loaded machine can take long.
        WebDriverWait(driver, 60).until(settled)
        return True
    except Exception:
        check(False, what)
        return False


def test_with_script(server, players, out, user_dir):
    driver = browser(True, "en-US", user_dir)
    try:
        driver.get(server.origin + "/")
        expected, cursor = api_rows(server, "all")
        check(board_rows(driver) == expected, "the board shows the API's first 100 ranks and names in order")
        rows = board_rows(driver)
        check(rows[0][1] == "Player000" and rows[1] == (2, "Zoë Tide", 99_999), "the top rows are the best scores")
        twins = [r for r in rows if r[1] in ("Player010", "Tied Twin")]
        check(len(twins) == 2 and twins[0][0] == twins[1][0] and twins[1][1] == "Tied Twin",
              "tied players share a rank, the first to reach it listed first")

        # Tabs and paging swap the board in place: the marker set here survives them.
        driver.execute_script("window.stayed = 'yes'")
        driver.find_element(By.ID, "tab-week").click()
        wait_for(driver, lambda d: d.find_element(By.ID, "board").get_attribute("data-period") == "week",
                 "the week tab shows the week board")
        check(driver.current_url.endswith("/?period=week"), "the week tab's address is in the location bar")
        check(driver.execute_script("return window.stayed") == "yes", "the script swapped the tab without a reload")
        check(board_rows(driver) == api_rows(server, "week")[0], "the week board matches the API")
        driver.find_element(By.ID, "next").click()
        wait_for(driver, lambda d: d.find_element(By.ID, "board").get_attribute("data-page") == "2",
                 "next shows page 2")
        second, _ = api_rows(server, "week", 100, api_rows(server, "week")[1])
        check(board_rows(driver) == second and second[0][0] == 101, "page 2 holds ranks 101 to 200 as the API does")
        check(driver.execute_script("return window.stayed") == "yes", "the script paged without a reload")
        driver.back()
        wait_for(driver, lambda d: d.find_element(By.ID, "board").get_attribute("data-page") == "1",
                 "back returns to page 1")

        # Search finds a player; the player's page shows the API's ranks.
        driver.get(server.origin + "/")
        box = driver.find_element(By.ID, "q")
        box.send_keys("zoë")
        box.submit()
        wait_for(driver, lambda d: "/search" in d.current_url, "the search runs")
        links = driver.find_elements(By.CSS_SELECTOR, "#board-table td.nm a")
        check([a.text for a in links] == ["Zoë Tide"], "search finds the player by a part of the name, any case")
        links[0].click()
        player_id, token = players["Zoë Tide"]
        wait_for(driver, lambda d: d.current_url.endswith("/p/%d" % player_id), "the player's page opens")
        for period in ("all", "week", "day"):
            me = server.call("GET", "/v1/leaderboards/WorldRecords/me?period=%s&around=0" % period, token=token)
            shown = driver.find_element(By.ID, "rank-" + period).get_attribute("data-rank")
            check(shown == str(me["rank"]), "the player's %s rank is the API's (%s)" % (period, me["rank"]))
        check(driver.find_element(By.ID, "player-name").text == "Zoë Tide", "the player's page shows the name")
        check(driver.find_element(By.ID, "best").text == "99,999", "the player's page shows the best")
        check(re.match(r"\d{4}-\d\d-\d\d \d\d:\d\d UTC", driver.find_element(By.ID, "best-made").text) is not None,
              "the player's page says when the best was made")

        # Markup in names is text: nothing runs, nothing is fetched.
        requests_seen(driver)  # forget what came before
        driver.get(server.origin + "/?page=3")
        names = [r[1] for r in board_rows(driver)]
        check(SCRIPT_NAME in names and IMAGE_NAME in names, "names holding markup show as the text they are")
        for name in (SCRIPT_NAME, IMAGE_NAME):
            driver.get(server.origin + "/p/%d" % players[name][0])
            check(driver.find_element(By.ID, "player-name").text == name, "the player page shows %r as text" % name)
        driver.get(server.origin + "/search?q=%3C")
        check(driver.execute_script("return typeof window.p") == "undefined", "no script in a name ran")
        check(len(driver.find_elements(By.CSS_SELECTOR, "main img, main script")) == 0, "no element came from a name")
        urls = requests_seen(driver)
        check(urls and all(u.startswith(server.origin + "/") for u in urls),
              "every request stayed on the origin (%d requests)" % len(urls))
        check(not any(re.search(r"/x(\?|$)", u) for u in urls), "the name's image was never fetched")
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        check(not errors, "no errors or policy violations in the console: %s" % errors[:3])

        screenshots(driver, server, out, players["Zoë Tide"][0])
    finally:
        driver.quit()


def test_without_script(server, user_dir):
    driver = browser(False, "en-US", user_dir)
    try:
        driver.get(server.origin + "/")
        check(board_rows(driver) == api_rows(server, "all")[0], "without scripts the board is whole")
        driver.find_element(By.ID, "tab-day").click()
        wait_for(driver, lambda d: d.current_url.endswith("/?period=day"), "without scripts the day tab loads")
        check(driver.find_element(By.ID, "board").get_attribute("data-period") == "day"
              and board_rows(driver) == api_rows(server, "day")[0], "without scripts the day board matches the API")
        driver.find_element(By.ID, "next").click()
        wait_for(driver, lambda d: "page=2" in d.current_url, "without scripts next loads page 2")
        check(board_rows(driver)[0][0] == 101, "without scripts page 2 starts at rank 101")
        driver.find_element(By.ID, "prev").click()
        wait_for(driver, lambda d: "page=2" not in d.current_url, "without scripts previous loads page 1")
        check(board_rows(driver)[0][0] == 1, "without scripts page 1 starts at rank 1")
        box = driver.find_element(By.ID, "q")
        box.send_keys("김바다")
        box.submit()
        wait_for(driver, lambda d: "/search" in d.current_url, "without scripts the search runs")
        check([r[1] for r in board_rows(driver)] == ["김바다"], "without scripts search finds the player")
    finally:
        driver.quit()


def test_narrow_pages(server, players, user_dir):
    """At 360 px the longest name wraps inside its card: no page scrolls sideways."""
    driver = browser(True, "en-US", user_dir)
    try:
        driver.set_window_size(360, 800)
        for path in ("/p/%d" % players[LONG_NAME][0], "/?page=3", "/search?q=WWWW"):
            driver.get(server.origin + path)
            wide = driver.execute_script(
                "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
            check(wide <= 0, "%s at 360 px scrolls %d px sideways" % (path, wide))
    finally:
        driver.quit()


def test_languages(server, user_dir):
    driver = browser(True, "ko-KR", user_dir)
    try:
        driver.get(server.origin + "/")
        check(driver.find_element(By.TAG_NAME, "html").get_attribute("lang") == "ko", "a Korean browser gets Korean")
        check(driver.find_element(By.ID, "tab-week").text == "이번 주", "the Korean page shows its own words")
        check(driver.find_element(By.TAG_NAME, "h1").text == "세계 랭킹", "the Korean page shows the game's words")
        driver.find_element(By.CSS_SELECTOR, ".langs a[hreflang=ru]").click()
        wait_for(driver, lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("lang") == "ru",
                 "the switch turns the page Russian")
        check(driver.find_element(By.ID, "tab-week").text == "На этой неделе", "the Russian page shows its own words")
        driver.get(server.origin + "/")
        check(driver.find_element(By.ID, "tab-day").text == "Сегодня", "the switch is kept for the next page")
    finally:
        driver.quit()


def measure(server, out, user_dir):
    """The board's weight and first contentful paint: the first page of a fresh browser, a page
    with the cache emptied in a running one, and a repeat visit (revalidated by ETag)."""
    driver = browser(True, "en-US", user_dir)
    lines = []
    try:
        for visit in ("first visit of a fresh browser", "cold cache in a running browser", "repeat visit"):
            if visit.startswith("cold"):
                driver.execute_cdp_cmd("Network.clearBrowserCache", {})
                driver.execute_cdp_cmd("Network.clearBrowserCookies", {})
            driver.get(server.origin + "/")
            # The paint entry can come a moment after the load event.
            wait_for(driver, lambda d: d.execute_script(
                "return performance.getEntriesByName('first-contentful-paint').length > 0"), "the page painted")
            figures = driver.execute_script("""
                const nav = performance.getEntriesByType('navigation')[0];
                const files = performance.getEntriesByType('resource').filter(r => !/\\.(svg|png|ico)$/.test(r.name));
                const paint = performance.getEntriesByName('first-contentful-paint')[0];
                return {html: nav.decodedBodySize, wire: nav.transferSize,
                        files: files.map(r => [r.name, r.decodedBodySize, r.transferSize]),
                        fcp: paint ? paint.startTime : null};""")
            weight = figures["html"] + sum(size for _, size, _ in figures["files"])
            wire = figures["wire"] + sum(sent for _, _, sent in figures["files"])
            if visit.startswith("first"):
                check(weight < 50 * 1024, "the board page weighs %d bytes without images (under 50 KB)" % weight)
            lines.append("%s: board page (100 rows) %d bytes without images, %d bytes over the wire (html %d, %s); "
                         "first contentful paint %.0f ms" % (visit, weight, wire, figures["html"],
                         ", ".join("%s %d" % (n.split('/')[-1], size) for n, size, _ in figures["files"]),
                         figures["fcp"] or -1))
    finally:
        driver.quit()
    with open(os.path.join(out, "figures.txt"), "w") as file:
        file.write("\n".join(lines) + "\n")
    for line in lines:
        print("figure: " + line)


def screenshots(driver, server, out, player_id):
    for dark in (False, True):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})
        for width in (360, 1280):
            driver.set_window_size(width, 900)
            driver.get(server.origin + "/")
            height = min(driver.execute_script("return document.documentElement.scrollHeight"), 1400)
            driver.set_window_size(width, height)
            name = "board-%d%s.png" % (width, "-dark" if dark else "")
            driver.save_screenshot(os.path.join(out, name))
            print("wrote " + os.path.join(out, name))
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "light"}]})
    driver.set_window_size(360, 640)
    driver.get(server.origin + "/p/%d?lang=ko" % player_id)
    driver.save_screenshot(os.path.join(out, "player-360-ko.png"))
    print("wrote " + os.path.join(out, "player-360-ko.png"))


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--server", required=True)
    arguments.add_argument("--out", required=True)
    options = arguments.parse_args()
    if not os.path.exists(CHROMEDRIVER):
        print("no %s: install chromium-driver (tools/setup.sh)" % CHROMEDRIVER)
        return 1
    os.makedirs(options.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="mergetide-browser-")
    server = Server(options.server, scratch)
    try:
        players = seed(server)
        test_with_script(server, players, options.out, os.path.join(scratch, "profile-script"))
        test_without_script(server, os.path.join(scratch, "profile-noscript"))
        test_languages(server, os.path.join(scratch, "profile-korean"))
        test_narrow_pages(server, players, os.path.join(scratch, "profile-narrow"))
        measure(server, options.out, os.path.join(scratch, "profile-measure"))
    finally:
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
