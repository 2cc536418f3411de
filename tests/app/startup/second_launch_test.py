#!/usr/bin/env python3
"""Launches of the program itself, as separate processes on one home folder:
the first is killed outright, so its lock goes with it and its proxy stays
set; the next launch is then the first instance, clears that proxy, and takes
the link of a launch that comes while it is still starting, which exits 0."""
import fcntl, json, os, signal, subprocess, sys

from programs import Checks, children, end_all, exit_code, finish, program_env, start_program, wait_for

program = sys.argv[1]
root, env, home = program_env("vantorel-second-")
debug_log = os.path.join(home, "logs", "Vantorel.log")
check = Checks()
failures = check.failures


def log_text():
    try:
        with open(debug_log, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def lock_held():
    try:
        fd = os.open(os.path.join(home, "Qlx.lock"), os.O_RDWR)
    except OSError:
        return False
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.lockf(fd, fcntl.LOCK_UN)
        return False
    except OSError:
        return True
    finally:
        os.close(fd)


def proxy_on():
    try:
        with open(env["FAKE_NETWORK_STATE"]) as f:
            return json.load(f).get("proxy", {}).get("Wi-Fi", {}).get("-setwebproxystate") == ["on"]
    except (OSError, ValueError):
        return False


link = "clashmeta://install-config?url=https%3A%2F%2Fs.example%2Fa"
apps, strays = [], []
try:
    first = start_program(root, program, env)
    apps.append(first)
    check(wait_for(lambda: "===== app start: Vantorel =====" in log_text(), 30), "the first launch starts")
    check(wait_for(lambda: children(first.pid), 20), "the first launch runs the core")
    strays = [pid for pid, _ in children(first.pid)]
    # The killed run had the proxy on.
    with open(env["FAKE_NETWORK_STATE"]) as f:
        state = json.load(f)
    state["proxy"] = {"Wi-Fi": {"-setwebproxystate": ["on"]}}
    with open(env["FAKE_NETWORK_STATE"], "w") as f:
        json.dump(state, f)
    first.send_signal(signal.SIGKILL)
    first.wait()
    check(not lock_held(), "the killed process's lock is gone with it")

    starts = log_text().count("===== app start: Vantorel =====")
    second = start_program(root, program, env)
    apps.append(second)
    check(wait_for(lock_held, 20), "the next launch takes the lock")
    # At once, while it still starts.
    third = subprocess.run([program, link], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    check(third.returncode == 0, "a launch during its start-up exits with 0 (got %s)" % third.returncode)
    check(wait_for(lambda: "[lock] activated by another launch args=1" in log_text(), 20),
          "the starting instance received that launch's link")
    check(wait_for(lambda: log_text().count("===== app start: Vantorel =====") > starts, 30),
          "the next launch is the first instance and starts")
    check(second.poll() is None, "and keeps running")
    check(wait_for(lambda: not proxy_on(), 10), "it cleared the proxy the killed run left on")

    second.send_signal(signal.SIGTERM)
    code = exit_code(second, 20)
    check(code == 0, "SIGTERM ends it with exit code 0 (got %s)" % code)
finally:
    end_all(apps)
    # What the killed process left running.
    for pid in strays:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass

finish(root, failures, "second launch test passed")
