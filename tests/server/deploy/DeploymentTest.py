#!/usr/bin/env python3
"""A real deployment on loopback: Debian's nginx (an unprivileged process, its ports and
temporary paths under the test's folder) balancing three mergetide-server processes over one
PostgreSQL and one Redis (tools/test-services.sh's throwaway ones). The game plays a ranked
session through nginx (the servers trust it as a proxy); meanwhile players submit scores
through nginx, and one server is killed (SIGKILL) mid-load, then started again, as a
supervisor would. What must hold: every submit answered 200 is on the board, every replay
upload answered 202 is decided, and each server and nginx stop cleanly. Every loop is
bounded in count and time; all traffic stays on 127.0.0.1.

  DeploymentTest.py --server BUILD/mergetide-server --game BUILD/mergetide [--out DIR]
Exits 77 (skipped) without the throwaway services or nginx.
"""
import argparse
import json
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SKIP = 77


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def call(port, method, path, body=None, token=None, timeout=10):
    """One request through `port`: (status, parsed JSON body or None)."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=data, method=method)
    if data is not None:
        request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, json.loads(answer.read() or b"null")
    except urllib.error.HTTPError as error:
        try:
            return error.code, json.loads(error.read() or b"null")
        except ValueError:
            return error.code, None
    except (OSError, ValueError):
        return 0, None


class Server:
    """One mergetide-server process on a port of its own."""

    def __init__(self, binary, folder, db, redis):
        self.binary, self.folder, self.db, self.redis = binary, folder, db, redis
        self.port = free_port()
        self.process = None

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        self.log = open(os.path.join(self.folder, "server.log"), "a")
        self.process = subprocess.Popen(
            [self.binary, "--port", str(self.port), "--bind", "127.0.0.1", "--data-dir", os.path.join(self.folder, "data"),
             "--db", self.db, "--redis", self.redis, "--trusted-proxy", "127.0.0.1", "--no-verify",
             "--submit-interval", "0", "--submits-per-hour", "0", "--signins-per-minute", "0",
             "--connections-per-address", "0", "--access-log", "off"],
            stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for_port(self.port, 60):
            raise SystemExit(f"deploy: the server in {self.folder} did not start")

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        """SIGTERM; the exit code, or None when it took longer than 30 s."""
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


def nginx_config(folder, port, upstreams):
    servers = "\n".join(f"    server 127.0.0.1:{p} max_fails=1 fail_timeout=2s;" for p in upstreams)
    temp = os.path.join(folder, "temp")
    return f"""
worker_processes 1;
daemon off;
pid {folder}/nginx.pid;
error_log {folder}/error.log warn;
events {{ worker_connections 1024; }}
http {{
  access_log {folder}/access.log;
  client_body_temp_path {temp}/body;
  proxy_temp_path {temp}/proxy;
  fastcgi_temp_path {temp}/fastcgi;
  uwsgi_temp_path {temp}/uwsgi;
  scgi_temp_path {temp}/scgi;
  client_max_body_size 2m;
  upstream mergetide {{
{servers}
    keepalive 32;
  }}
  server {{
    listen 127.0.0.1:{port};
    location / {{
      proxy_pass http://mergetide;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host $host;
      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;
      proxy_read_timeout 30s;
      # A server that went away: an idempotent request goes to the next one; a submit is
      # answered 502 (not acknowledged) and the client sends it again.
      proxy_next_upstream error timeout http_502;
    }}
  }}
}}
"""


def psql(url, sql):
    return subprocess.run(["psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", url, "-c", sql],
                          capture_output=True, text=True, timeout=30, check=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", default=None)
    options = parser.parse_args()
    options.server, options.game = os.path.abspath(options.server), os.path.abspath(options.game)
    base_db = os.environ.get("MERGETIDE_TEST_POSTGRES")
    base_redis = os.environ.get("MERGETIDE_TEST_REDIS")
    nginx = shutil.which("nginx") or ("/usr/sbin/nginx" if os.path.exists("/usr/sbin/nginx") else None)
    if not base_db or not base_redis or not nginx or not shutil.which("psql"):
        print("deploy: skipped (needs tools/test-services.sh's PostgreSQL and Redis, psql and nginx)")
        return SKIP

    work = tempfile.mkdtemp(prefix="mergetide-deploy-", dir=options.out)
    os.chmod(work, 0o755)
    schema = "deploy_" + str(os.getpid())
    psql(base_db, f"CREATE SCHEMA {schema}")
    db = base_db + ("&" if "?" in base_db else "?") + f"options=-csearch_path%3D{schema}"
    redis = base_redis + f"?prefix=deploy{os.getpid()}:"
    servers = [Server(options.server, os.path.join(work, f"api{i}"), db, redis) for i in range(3)]
    failures = []
    nginx_process = None
    try:
        # The first makes the schema and the signing key; the others take the same key, as
        # servers behind one balancer must (a token from one is good at every other).
        servers[0].start()
        key = os.path.join(servers[0].folder, "data", "signing.key")
        for server in servers[1:]:
            os.makedirs(os.path.join(server.folder, "data"), mode=0o700, exist_ok=True)
            shutil.copy2(key, os.path.join(server.folder, "data", "signing.key"))
            server.start()

        proxy_folder = os.path.join(work, "nginx")
        for sub in ("temp/body", "temp/proxy", "temp/fastcgi", "temp/uwsgi", "temp/scgi"):
            os.makedirs(os.path.join(proxy_folder, sub), exist_ok=True)
        proxy_port = free_port()
        config = os.path.join(proxy_folder, "nginx.conf")
        with open(config, "w") as out:
            out.write(nginx_config(proxy_folder, proxy_port, [s.port for s in servers]))
        command = [nginx, "-p", proxy_folder, "-c", config, "-e", os.path.join(proxy_folder, "error.log")]
        if os.geteuid() == 0:
            # Not as root: the same user nginx's workers would drop to, for the master too.
            nobody = pwd.getpwnam("nobody")
            for root, dirs, files in os.walk(proxy_folder):
                for name in dirs + files + [""]:
                    os.chown(os.path.join(root, name), nobody.pw_uid, nobody.pw_gid)
            command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups"] + command
        nginx_process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        if not wait_for_port(proxy_port, 20):
            raise SystemExit("deploy: nginx did not start: " + open(os.path.join(proxy_folder, "error.log")).read())

        # The game plays through nginx, beside the load.
        game_folder = os.path.join(work, "game")
        os.makedirs(game_folder)
        game_log = open(os.path.join(game_folder, "game.log"), "w")
        game = subprocess.Popen(
            ["timeout", "-k", "5", "280", options.game, "--headless", "--autoplay", "--seed", "7", "--seconds", "600",
             "--server", f"http://127.0.0.1:{proxy_port}", "--trace", os.path.join(game_folder, "trace.jsonl"),
             "--data-dir", os.path.join(game_folder, "data")],
            cwd=game_folder, stdout=game_log, stderr=subprocess.STDOUT,
            env=dict(os.environ, HOME=game_folder, XDG_DATA_HOME=os.path.join(game_folder, "xdg")))

        # Players submitting through nginx; one server is killed a few seconds in.
        acknowledged = {}
        counts = {"acknowledged": 0, "refused": 0}
        lock = threading.Lock()
        stop_at = time.monotonic() + 12

        def player(n):
            status, body = call(proxy_port, "POST", "/v1/auth/device",
                                {"device_secret": f"deploy-player-{n}-" + "x" * 32, "name": f"Load{n}"})
            for _ in range(50):
                if status == 200:
                    break
                time.sleep(0.2)
                status, body = call(proxy_port, "POST", "/v1/auth/device",
                                    {"device_secret": f"deploy-player-{n}-" + "x" * 32, "name": f"Load{n}"})
            if status != 200:
                with lock:
                    failures.append(f"player {n} could not sign in ({status})")
                return
            token, pid = body["token"], body["player_id"]
            score = 0
            for _ in range(400):
                if time.monotonic() > stop_at:
                    break
                score += 1
                status, _ = call(proxy_port, "POST", "/v1/leaderboards/WorldRecords/scores", {"score": score}, token)
                if status == 200:
                    with lock:
                        acknowledged[pid] = max(acknowledged.get(pid, 0), score)
                        counts["acknowledged"] += 1
                else:
                    with lock:
                        counts["refused"] += 1
                if status not in (200, 0, 502, 503, 504):
                    with lock:
                        failures.append(f"a submit was answered {status}")
                time.sleep(0.01)

        threads = [threading.Thread(target=player, args=(n,)) for n in range(8)]
        for thread in threads:
            thread.start()
        time.sleep(4)
        servers[1].kill()
        time.sleep(3)
        servers[1].start()  # as a supervisor would start it again
        for thread in threads:
            thread.join(60)

        if game.wait(300) != 0:
            failures.append("the game did not end well: " + open(os.path.join(game_folder, "game.log")).read()[-2000:])
        events = []
        trace = os.path.join(game_folder, "trace.jsonl")
        if os.path.exists(trace):
            for line in open(trace):
                try:
                    events.append(json.loads(line))
                except ValueError:
                    pass
        logins = [e for e in events if e.get("event") == "login"]
        if not logins or logins[0].get("ok") is not True:
            failures.append("the game did not sign in through nginx")
        if not [e for e in events if e.get("event") == "score_submitted"]:
            failures.append("the game submitted no score through nginx")

        # Every acknowledged submit is on the board, as every server answers it.
        if not acknowledged:
            failures.append("no submit was acknowledged")
        for _ in range(3):
            status, top = call(proxy_port, "GET", "/v1/leaderboards/WorldRecords?limit=100")
            if status != 200:
                failures.append(f"the board answered {status}")
                continue
            shown = {row["player_id"]: row["score"] for row in top["entries"]}
            for pid, best in acknowledged.items():
                if shown.get(pid, -1) < best:
                    failures.append(f"player {pid}: acknowledged {best}, the board shows {shown.get(pid)}")
        # Every upload the servers took is decided (the restarted server checks what it left).
        undecided = None
        for _ in range(120):
            undecided = int(psql(db, "SELECT count(*) FROM runs WHERE status IN ('queued', 'verifying')").strip() or 0)
            if undecided == 0:
                break
            time.sleep(0.5)
        uploads = int(psql(db, "SELECT count(*) FROM runs").strip() or 0)
        if undecided:
            failures.append(f"{undecided} of {uploads} uploaded runs were never decided")
        print(f"deploy: {len(acknowledged)} players, {counts['acknowledged']} submits acknowledged and "
              f"{counts['refused']} refused while a server was down, "
              f"{uploads} runs uploaded by the game, all decided: {undecided == 0}")
    finally:
        if nginx_process is not None:
            nginx_process.send_signal(signal.SIGQUIT)
            try:
                nginx_process.wait(10)
            except subprocess.TimeoutExpired:
                nginx_process.kill()
        for server in servers:
            if server.process is not None and server.process.poll() is None:
                code = server.stop()
                if code != 0:
                    failures.append(f"the server in {server.folder} stopped with {code}")
        try:
            psql(base_db, f"DROP SCHEMA {schema} CASCADE")
        except (subprocess.SubprocessError, OSError):
            pass
    if failures:
        print("deploy: FAILED\n  " + "\n  ".join(failures[:40]) + f"\n  (files in {work})")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("deploy: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
