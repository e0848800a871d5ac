"""Ctrl-C stops runs that would otherwise play for hours: KeyboardInterrupt
comes from inside the run or sweep, and no thread of theirs plays on."""

import linecache
import os
import signal
import subprocess
import sys
import threading
import time

import numpy
import pytest

import vestrel

# Nearest neighbours, updated together from a checkerboard: every agent
# flips every round, so only the round limit would end these runs.
ENDLESS = dict(init=numpy.indices((8, 8)).sum(axis=0) % 2 + 1, distance="nb", update="sync", rounds=2**31 - 1, seed=1)


def interrupt_once_playing(main_thread, call):
    """Sends SIGINT once the main thread is in the call `call` of the module's code."""
    while True:
        frame = sys._current_frames()[main_thread]
        if call in linecache.getline(frame.f_code.co_filename, frame.f_lineno):
            os.kill(os.getpid(), signal.SIGINT)
            return
        time.sleep(0.01)


@pytest.mark.parametrize(
    "play, call",
    [
        (lambda: vestrel.run(**ENDLESS), "play_run("),
        (lambda: vestrel.sweep(**ENDLESS, runs=3, jobs=2), "tables("),
    ],
)
def test_ctrl_c_stops_the_runs(play, call):
    threads = os.listdir("/proc/self/task")
    interrupter = threading.Thread(target=interrupt_once_playing, args=(threading.get_ident(), call))
    interrupter.start()
    with pytest.raises(KeyboardInterrupt):
        play()
    interrupter.join()
    assert os.listdir("/proc/self/task") == threads


# A script that plays ENDLESS on a thread of its own, waits until it
# plays, and then does `{then}`.
PLAYING_THREAD = """
import linecache, os, signal, sys, threading, time
import numpy, vestrel

ENDLESS = dict(init=numpy.indices((8, 8)).sum(axis=0) % 2 + 1, distance="nb", update="sync", rounds=2**31 - 1, seed=1)

def inside(thread, test):
    frame = sys._current_frames().get(thread.ident)
    while frame is not None and not test(frame):
        frame = frame.f_back
    return frame is not None

def wait_until(thread, test):
    while not inside(thread, test):
        time.sleep(0.01)

plays = threading.Thread(target=lambda: {play}, daemon={daemon})
plays.start()
wait_until(plays, lambda frame: "{call}" in linecache.getline(frame.f_code.co_filename, frame.f_lineno))
{then}
"""

# Ctrl-C once the main thread waits for the playing thread to end.
INTERRUPTED_JOIN = """
main = threading.main_thread()
def interrupt():
    wait_until(main, lambda frame: frame.f_code.co_name == "join" and frame.f_globals["__name__"] == "threading")
    os.kill(os.getpid(), signal.SIGINT)
threading.Thread(target=interrupt, daemon=True).start()
plays.join()
"""

PLAYS = [("vestrel.run(**ENDLESS)", "play_run("), ("vestrel.sweep(**ENDLESS, runs=3, jobs=2, progress=False)", "tables(")]


@pytest.mark.parametrize("play, call", PLAYS)
@pytest.mark.parametrize(
    "daemon, then, status",
    [(True, "", 0), (False, INTERRUPTED_JOIN, -signal.SIGINT)],
    ids=["exit under a daemon thread", "Ctrl-C in join"],
)
def test_the_interpreter_exits_under_a_playing_thread(play, call, daemon, then, status):
    script = PLAYING_THREAD.format(play=play, call=call, daemon=daemon, then=then)
    # The timeout only keeps a run that plays on from holding up the suite.
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120, check=False)
    assert "terminate called" not in done.stderr
    assert done.returncode == status, done.stderr


# A script that makes the call `{call}` (reading or writing a lattice file)
# and says whether Ctrl-C, sent once its main thread is in it, ended it.
BLOCKED_ON_A_FIFO = """
import linecache, os, signal, sys, threading, time
import numpy, vestrel

def interrupt_once_called(main):
    while "_lattice(" not in linecache.getline(__file__, sys._current_frames()[main].f_lineno):
        time.sleep(0.01)
    os.kill(os.getpid(), signal.SIGINT)

threading.Thread(target=interrupt_once_called, args=(threading.get_ident(),), daemon=True).start()
try:
    {call}
except KeyboardInterrupt:
    print("interrupted")
"""

@pytest.mark.parametrize(
    "call, other_end",
    [
        ("vestrel.read_lattice({path!r})", None),  # opening waits for a writer
        ("vestrel.read_lattice({path!r})", os.O_RDWR),  # reading waits for what the writer never writes
        ("vestrel.write_lattice({path!r}, numpy.ones((2, 2), dtype=int))", None),  # opening waits for a reader
        ("vestrel.write_lattice({path!r}, numpy.ones((300, 300), dtype=int))", os.O_RDWR),  # more than a pipe holds
    ],
    ids=["read, no writer", "read, silent writer", "write, no reader", "write, full pipe"],
)
def test_ctrl_c_stops_a_lattice_file_on_a_fifo(tmp_path, call, other_end):
    fifo = tmp_path / "lattice"
    os.mkfifo(fifo)
    # This process holding both ends is a writer that never writes and a reader that never reads.
    held = None if other_end is None else os.open(fifo, other_end)
    script = tmp_path / "blocked.py"
    script.write_text(BLOCKED_ON_A_FIFO.format(call=call.format(path=str(fifo))))
    try:
        # The uninterrupted call waits for ever; the timeout only keeps it from holding up the suite.
        done = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=60, check=False)
    finally:
        if held is not None:
            os.close(held)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "interrupted\n"
    assert sorted(os.listdir(tmp_path)) == ["blocked.py", "lattice"]
