#!/usr/bin/env python3
"""Standard error a pipe whose reader has gone (`souk 2>&1 | head`, a log collector restarted):
what the game writes there is lost, and the game goes on and ends as it would have.

    closed_stderr_test.py SOUK SCENARIOS WORK_DIR

A headless run plays a little, saves and leaves through the exit dialog (continue/save.souk),
then meets an expectation that fails (the game screen, on the main menu), whose message goes to
the closed pipe. It must end with
the status of a failed expectation (1), not by SIGPIPE, with the whole trace written and the
match in the store.
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys

souk, scenarios, work = sys.argv[1:4]
work = os.path.join(work, "closed-stderr")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
script = os.path.join(work, "play.souk")
with open(os.path.join(scenarios, "continue", "save.souk")) as f:
    played = f.read()
with open(script, "w") as f:
    f.write(played + "expect screen 1\n")  # it is on the main menu (screen 0) by then
trace = os.path.join(work, "trace.jsonl")
data = os.path.join(work, "data")

# The pipe's reader is closed before the game starts, so that its first write to standard
# error meets no reader. The child gets SIGPIPE's default back (restore_signals), as a game
# started from a shell has it.
reader, writer = os.pipe()
os.close(reader)
run = subprocess.run([souk, "--headless", "--script", script, "--trace", trace, "--data-dir", data],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=writer,
                     restore_signals=True, timeout=120)
os.close(writer)


def fail(message):
    sys.exit("closed stderr: FAIL: " + message)


if run.returncode < 0:
    fail("the game was ended by signal %d" % -run.returncode)
if run.returncode != 1:
    fail("exit status %d, not 1 (the failed expectation's)" % run.returncode)
with open(trace) as f:
    events = [json.loads(line) for line in f]
presses = [i for i, e in enumerate(events) if e.get("ev") == "press"]
if not presses or events[presses[-1]].get("el") != "btn_saveexit":
    fail("the trace does not reach Save and Exit")
if not any(e.get("ev") == "screen" and e.get("n") == 0 for e in events[presses[-1]:]):
    fail("the trace does not reach the main menu after Save and Exit")
store = sqlite3.connect(os.path.join(data, "settings.sqlite3"))
kept = dict(store.execute("SELECT key, value FROM kv WHERE key IN ('is_saved', 'money0')"))
if kept != {"is_saved": 1, "money0": 150}:
    fail("the store holds %s, not the saved match" % kept)
print("closed stderr: exit 1 after the whole script, the match saved")
