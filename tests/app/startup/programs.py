# Shared by the tests that run the program itself: a home folder of their
# own, the fake network tools first on PATH, starting and ending the program,
# and waiting on conditions.
import json, os, shutil, signal, subprocess, sys, tempfile, time

# A test stopped from outside still runs its clean-up (what it started ends with it).
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

FAKES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fakes")


def program_env(prefix, platform="offscreen"):
    """A fresh home folder and the environment of a program run in it: (root, env, data folder)."""
    root = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ)
    env.update({
        "HOME": root,
        "XDG_DATA_HOME": os.path.join(root, "data"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_CACHE_HOME": os.path.join(root, "cache"),
        "QT_QPA_PLATFORM": platform,
        "PATH": FAKES + os.pathsep + env.get("PATH", ""),
        "FAKE_TOOLS_LOG": os.path.join(root, "calls.log"),
        "FAKE_NETWORK_STATE": os.path.join(root, "network.json"),
    })
    with open(env["FAKE_NETWORK_STATE"], "w") as f:
        json.dump({"services": [{"name": "Wi-Fi", "device": "en0", "dns": ["1.1.1.1"]}], "defaultInterface": "en0"}, f)
    return root, env, os.path.join(env["XDG_DATA_HOME"], "Vantorel")


def start_program(root, program, env, *args):
    """The program started in the home folder, its output added to stderr.log there."""
    log = open(os.path.join(root, "stderr.log"), "a")
    try:
        return subprocess.Popen([program, *args], env=env, stdout=log, stderr=subprocess.STDOUT)
    finally:
        log.close()


def exit_code(process, seconds):
    """The process's exit code once it has ended, None while it still runs after that long."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def end_all(processes):
    """Kills what still runs of the processes and reaps them."""
    for process in processes:
        if process.poll() is None:
            process.kill()
            process.wait()


def finish(root, failures, passed):
    """The test's end: on a failure the program's last output and exit 1, else the home folder goes."""
    if failures:
        with open(os.path.join(root, "stderr.log")) as f:
            sys.stdout.write(f.read()[-4000:])
        print("%d failed" % len(failures))
        sys.exit(1)
    shutil.rmtree(root, ignore_errors=True)
    print(passed)


class Checks:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return predicate()


def children(pid):
    """(pid, name) of every process whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                with open("/proc/%s/comm" % entry) as f:
                    found.append((int(entry), f.read().strip()))
        except (OSError, IndexError, ValueError):
            pass
    return found
