#!/usr/bin/env python3
"""Slowloris and idle keep-alive against mergetide-server, on loopback only.

Starts the server (a fresh data dir under a temporary folder), then for each attack alone:
N connections from 127.0.0.1 that either send a request's header a byte every few seconds
(slowloris) or send nothing at all (idle), each reopened when the server closes it; meanwhile
a normal client from 127.0.0.2 makes requests on fresh connections and the figures are its
answers' status and latency (p50, p99). The server's memory (VmRSS) is read before the attack
and while it holds the most connections. Last, SIGTERM is sent with the attack still on and
the time until the server has exited is printed. Every loop is bounded in count and time.

  attack.py --server BUILD/mergetide-server [--connections 10000] [--seconds 15]
            [--per-address N]   (the server's --connections-per-address; default: its own)
"""
import argparse
import asyncio
import multiprocessing
import os
import re
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import time

ATTACKER = "127.0.0.1"
CLIENT = "127.0.0.2"


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def open_fds(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


async def attacker(port, mode, stop_at, held):
    """One attacking connection, reopened whenever the server closes it, until stop_at."""
    while time.monotonic() < stop_at:
        try:
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setblocking(False)
            sock.bind((ATTACKER, 0))
            loop = asyncio.get_running_loop()
            await asyncio.wait_for(loop.sock_connect(sock, ("127.0.0.1", port)), 5)
        except (OSError, asyncio.TimeoutError):
            sock.close()
            await asyncio.sleep(0.5)
            continue
        held[0] += 1
        try:
            if mode == "slowloris":
                await loop.sock_sendall(sock, b"GET /healthz HTTP/1.1\r\nHost: x\r\n")
            while time.monotonic() < stop_at:
                if mode == "slowloris":
                    await loop.sock_sendall(sock, b"X")
                # The server closing shows as a read of nothing.
                try:
                    data = await asyncio.wait_for(loop.sock_recv(sock, 4096), 3)
                    if not data:
                        break
                except asyncio.TimeoutError:
                    pass
        except OSError:
            pass
        finally:
            held[0] -= 1
            sock.close()
        # Closed (by the cap or a deadline): back a moment later, as an attacker would.
        await asyncio.sleep(1)


def normal_client(port, seconds, out):
    """Requests from 127.0.0.2, one fresh blocking connection each, for `seconds` (at most
    2,000), in a process of its own so the attackers' loop does not slow it; sends the
    latencies (ms) and the count of each status to `out`."""
    paths = ["/healthz", "/v1/leaderboards/WorldRecords?limit=10"]
    latencies, statuses = [], {}
    stop_at = time.monotonic() + seconds
    count = 0
    while time.monotonic() < stop_at and count < 2000:
        path = paths[count % 2]
        count += 1
        started = time.monotonic()
        status = 0
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(CLIENT, 0)) as sock:
                sock.sendall(f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
                answer = b""
                while True:
                    data = sock.recv(65536)
                    if not data:
                        break
                    answer += data
            match = re.match(rb"HTTP/1\.1 (\d{3})", answer)
            status = int(match.group(1)) if match else 0
        except OSError:
            status = 0
        latencies.append((time.monotonic() - started) * 1000)
        statuses[status] = statuses.get(status, 0) + 1
        time.sleep(0.005)
    out.put((latencies, statuses))


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else float("nan")


async def attack(port, pid, mode, connections, seconds):
    held = [0]
    ramp_end = time.monotonic() + 3 + connections / 2000
    stop_at = ramp_end + seconds
    tasks = []
    for i in range(connections):
        tasks.append(asyncio.create_task(attacker(port, mode, stop_at, held)))
        if i % 500 == 499:
            await asyncio.sleep(0.05)
    while time.monotonic() < ramp_end:
        await asyncio.sleep(0.25)
    most_rss, most_fds = 0, 0

    async def watch():
        nonlocal most_rss, most_fds
        while time.monotonic() < stop_at:
            most_rss = max(most_rss, rss_kib(pid))
            most_fds = max(most_fds, open_fds(pid))
            await asyncio.sleep(0.5)

    results = multiprocessing.Queue()
    client = multiprocessing.Process(target=normal_client, args=(port, stop_at - time.monotonic(), results))
    client.start()
    await watch()
    latencies, statuses = await asyncio.get_running_loop().run_in_executor(None, results.get)
    client.join()
    return tasks, stop_at, latencies, statuses, most_rss, most_fds, held


def start_server(binary, data_dir, per_address):
    args = [binary, "--port", "0", "--data-dir", data_dir, "--no-verify", "--access-log", "off"]
    if per_address is not None:
        args += ["--connections-per-address", str(per_address)]
    server = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        line = server.stdout.readline()
        found = re.search(r"listening on [^ ]+:(\d+)", line)
        if found:
            return server, int(found.group(1))
    server.kill()
    sys.exit("attack: the server did not start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--connections", type=int, default=10000)
    parser.add_argument("--seconds", type=float, default=15)
    parser.add_argument("--per-address", type=int, default=None)
    parser.add_argument("--modes", default="slowloris,idle")
    options = parser.parse_args()
    options.connections = min(options.connections, 15000)
    options.seconds = min(options.seconds, 120)
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    for mode in options.modes.split(","):
        with tempfile.TemporaryDirectory(prefix="mergetide-attack-") as data_dir:
            server, port = start_server(options.server, data_dir, options.per_address)
            try:
                # A few answers first, so the memory before is that of a server that has served.
                warm = multiprocessing.Queue()
                normal_client(port, 0.5, warm)
                warm.get()
                before = rss_kib(server.pid)

                async def run():
                    tasks, stop_at, latencies, statuses, most_rss, most_fds, held = await attack(
                        port, server.pid, mode, options.connections, options.seconds)
                    # SIGTERM with the attack still on.
                    sent = time.monotonic()
                    server.send_signal(signal.SIGTERM)
                    while server.poll() is None and time.monotonic() - sent < 30:
                        await asyncio.sleep(0.01)
                    stopped = time.monotonic() - sent
                    for task in tasks:
                        task.cancel()
                    await asyncio.gather(*tasks, return_exceptions=True)
                    return latencies, statuses, most_rss, most_fds, stopped

                latencies, statuses, most_rss, most_fds, stopped = asyncio.run(run())
                held_fds = max(0, most_fds - 16)
                per_conn = (most_rss - before) * 1024 / held_fds if held_fds else float("nan")
                print(f"{mode}: {options.connections} connections from {ATTACKER} "
                      f"(server cap per address: {options.per_address if options.per_address is not None else 'default'}); "
                      f"server held up to {held_fds} sockets; client {CLIENT}: {len(latencies)} requests, "
                      f"statuses {statuses}, p50 {percentile(latencies, 0.5):.2f} ms, p99 {percentile(latencies, 0.99):.2f} ms; "
                      f"server memory {before / 1024:.1f} MiB before, {most_rss / 1024:.1f} MiB at most "
                      f"(about {per_conn:.0f} bytes per held connection); SIGTERM to exit {stopped:.2f} s")
                sys.stdout.flush()
            finally:
                if server.poll() is None:
                    server.kill()
                    server.wait()


if __name__ == "__main__":
    main()
