#!/usr/bin/env python3
"""Starts the program as a user would (offscreen, a fresh home folder), checks
that it creates its data files and starts the core, that a second launch hands
its arguments over and exits, and that SIGTERM ends it with exit code 0 and no
core left behind."""
import os, signal, subprocess, sys

from programs import Checks, children, end_all, exit_code, finish, program_env, start_program, wait_for

program = sys.argv[1]
root, env, home = program_env("vantorel-smoke-")
check = Checks()
failures = check.failures


def core_of(pid):
    return [c for c, name in children(pid) if name.startswith("QlxCore")]


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


app = start_program(root, program, env)
try:
    files = ["Qlx.lock", "preferences.json", "database.sqlite", "GEOIP.metadb", "GEOIP.dat", "GEOSITE.dat", "ASN.mmdb"]
    check(wait_for(lambda: all(os.path.exists(os.path.join(home, n)) for n in files), 30), "data files created: " + ", ".join(files))
    check(wait_for(lambda: core_of(app.pid), 20), "core stand-in running")
    cores = core_of(app.pid)

    second = subprocess.run([program, "clashmeta://install-config?url=https%3A%2F%2Fs.example%2Fa"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    check(second.returncode == 0, "second launch exits with 0 (got %s)" % second.returncode)
    debug_log = os.path.join(home, "logs", "Vantorel.log")
    check(wait_for(lambda: os.path.exists(debug_log) and "[lock] activated by another launch args=1" in open(debug_log, encoding="utf-8", errors="replace").read(), 10),
          "first instance received the second launch's argument")
    check(app.poll() is None, "first instance still runs")

    app.send_signal(signal.SIGTERM)
    code = exit_code(app, 20)
    check(code == 0, "SIGTERM ends the program with exit code 0 (got %s)" % code)
    check(wait_for(lambda: not any(alive(c) for c in cores), 5), "core stand-in gone")
finally:
    end_all([app])

finish(root, failures, "smoke test passed")
