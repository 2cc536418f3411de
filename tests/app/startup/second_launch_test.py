#!/usr/bin/env python3
"""Launches of the program itself, as separate processes on one home folder:
the first is killed outright, so its lock goes with it and its proxy stays
set; the next launch is then the first instance, clears that proxy, and takes
the link of a launch that comes while it is still starting, which exits 0."""
import fcntl, json, os, shutil, signal, subprocess, sys, tempfile, time

program = sys.argv[1]
fakes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fakes")
root = tempfile.mkdtemp(prefix="vantorel-second-")
env = dict(os.environ)
env.update({
    "HOME": root,
    "XDG_DATA_HOME": os.path.join(root, "data"),
    "XDG_CONFIG_HOME": os.path.join(root, "config"),
    "XDG_CACHE_HOME": os.path.join(root, "cache"),
    "QT_QPA_PLATFORM": "offscreen",
    "PATH": fakes + os.pathsep + env.get("PATH", ""),
    "FAKE_TOOLS_LOG": os.path.join(root, "calls.log"),
    "FAKE_NETWORK_STATE": os.path.join(root, "network.json"),
})
with open(env["FAKE_NETWORK_STATE"], "w") as f:
    json.dump({"services": [{"name": "Wi-Fi", "device": "en0", "dns": ["1.1.1.1"]}], "defaultInterface": "en0"}, f)
home = os.path.join(env["XDG_DATA_HOME"], "Vantorel")
debug_log = os.path.join(home, "logs", "Vantorel.log")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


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


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return found


def proxy_on():
    try:
        with open(env["FAKE_NETWORK_STATE"]) as f:
            return json.load(f).get("proxy", {}).get("Wi-Fi", {}).get("-setwebproxystate") == ["on"]
    except (OSError, ValueError):
        return False


def start(*args):
    log = open(os.path.join(root, "stderr.log"), "a")
    return subprocess.Popen([program, *args], env=env, stdout=log, stderr=subprocess.STDOUT)


link = "clashmeta://install-config?url=https%3A%2F%2Fs.example%2Fa"
apps, strays = [], []
try:
    first = start()
    apps.append(first)
    check(wait_for(lambda: "===== app start: Vantorel =====" in log_text(), 30), "the first launch starts")
    check(wait_for(lambda: children(first.pid), 20), "the first launch runs the core")
    strays = children(first.pid)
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
    second = start()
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
    try:
        code = second.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "SIGTERM ends it with exit code 0 (got %s)" % code)
finally:
    for app in apps:
        if app.poll() is None:
            app.kill()
            app.wait()
    # What the killed process left running.
    for pid in strays:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass

if failures:
    with open(os.path.join(root, "stderr.log")) as f:
        sys.stdout.write(f.read()[-4000:])
    sys.exit(1)
shutil.rmtree(root, ignore_errors=True)
print("second launch test passed")
