# Shared by the fake networksetup and route: the call log and the machine state.
# FAKE_TOOLS_LOG: file that gets one JSON line per call {"tool", "args"}.
# FAKE_NETWORK_STATE: JSON file with the machine's state, read and written under a lock:
#   services: [{"name", "device", "enabled", "dns": [...]}] in service order
#   defaultInterface: the default route's interface (absent: no default route)
#   routeOutput: raw text route prints instead of the usual answer
#   listExit: exit code of -listallnetworkservices
#   failures: {"<option> <service>": exit code} for single commands
#   hang: options (or "route") after which the tool sleeps until killed
#   proxy: written here: {service: {option: [arguments]}}
import contextlib, fcntl, json, os, sys, time


@contextlib.contextmanager
def locked():
    path = os.environ["FAKE_NETWORK_STATE"]
    with open(path + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(path, encoding="utf-8") as f:
                state = json.load(f)
        except FileNotFoundError:
            state = {}
        box = {"state": state, "dirty": False}
        yield box
        if box["dirty"]:
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(box["state"], f, ensure_ascii=False)
            os.replace(tmp, path)


def record(tool, args):
    log = os.environ.get("FAKE_TOOLS_LOG")
    if not log:
        return
    with open(log, "a", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.write(json.dumps({"tool": tool, "args": args}, ensure_ascii=False) + "\n")


def hang_if(state, key):
    if key in state.get("hang", []):
        sys.stdout.flush()
        while True:
            time.sleep(1)
