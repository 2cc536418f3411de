#!/usr/bin/env python3
"""The program on a damaged home, on a private X server: it shows the
init-failure screen; closing that window the way a window manager does ends
the process with exit code 0, and the next start shows its window again
instead of handing over to a process that lives on unseen."""
import ctypes, ctypes.util, json, os, shutil, subprocess, sys

from programs import Checks, end_all, exit_code, finish, program_env, start_program, wait_for

SKIP = 77
program = sys.argv[1]
xlib_name = ctypes.util.find_library("X11")
if not shutil.which("Xvfb") or not shutil.which("xdotool") or not xlib_name:
    print("skipped: needs Xvfb, xdotool and libX11")
    sys.exit(SKIP)

check = Checks()
failures = check.failures


# A display number the server picks itself, so that parallel runs never meet.
read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x900x24", "-nolisten", "tcp"],
                        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(write_end)
number = b""
while not number.endswith(b"\n"):
    chunk = os.read(read_end, 16)
    if not chunk:
        break
    number += chunk
os.close(read_end)
display = ":" + number.decode().strip()

root, env, home = program_env("vantorel-initfail-", platform="xcb")
env["DISPLAY"] = display
env["XDG_RUNTIME_DIR"] = os.path.join(root, "runtime")
os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
os.makedirs(home)
with open(os.path.join(home, "preferences.json"), "w") as f:
    json.dump({"config": json.dumps({"appSettingProps": 5}), "version": 1}, f)

x11 = ctypes.cdll.LoadLibrary(xlib_name)
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(window):
    """What a window manager sends when the user clicks the close button."""
    dpy = x11.XOpenDisplay(display.encode())
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def visible_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


apps = []
try:
    first = start_program(root, program, env)
    apps.append(first)
    window = wait_for(lambda: visible_window(first.pid), 30)
    check(window is not None, "the first start shows its init-failure window")
    if window is not None:
        close_window(window)
        code = exit_code(first, 15)
        check(code == 0, "closing the window ends the process with exit code 0 (got %s)" % code)

    second = start_program(root, program, env)
    apps.append(second)
    window = wait_for(lambda: visible_window(second.pid) or second.poll() is not None, 30)
    check(second.poll() is None and visible_window(second.pid) is not None,
          "the next start shows its window (exit code %s)" % second.poll())
finally:
    end_all(apps)
    xvfb.terminate()
    xvfb.wait()

finish(root, failures, "init failure test passed")
