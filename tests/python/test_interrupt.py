"""Ctrl-C stops runs that would otherwise play for hours: KeyboardInterrupt
comes from inside the run or sweep, and no thread of theirs plays on."""

import linecache
import os
import signal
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
