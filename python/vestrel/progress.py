"""How a sweep shows the runs it has done: a bar on a terminal or in a
notebook, a function of the caller's, or nothing."""

import contextlib
import sys
import time

import numpy


@contextlib.contextmanager
def progress_reporter(progress, total):
    """Yields the function to call with the number of runs done, or None
    for no report. ``progress`` as sweep() takes it."""
    if progress is None:
        progress = _interactive()
    elif isinstance(progress, numpy.bool_):
        progress = bool(progress)
    elif not (isinstance(progress, bool) or callable(progress)):
        raise ValueError(f"progress: True, False, None or a function, not {progress!r}")
    if progress is False or total == 0:
        yield None
    elif callable(progress):
        yield lambda done: progress(done, total)
    else:
        bar = Bar(total, sys.stderr)
        try:
            yield bar.show
        finally:
            bar.close()


def _interactive():
    """Whether someone is watching: standard error is a terminal, or this is
    a notebook's kernel (whose output shows a carriage return as a terminal
    does)."""
    if "ipykernel" in sys.modules:
        return True
    try:
        return sys.stderr.isatty()
    except (AttributeError, ValueError):  # replaced or closed
        return False


class Bar:
    """One line, redrawn in place, with the rate and the time left as the
    runner's progress line has them:
    "runs  120/2000 [###.....]   6%, 3.2 runs/s, 9:47 left".
    ``clock`` gives the seconds, from any start."""

    WIDTH = 30

    def __init__(self, total, stream, clock=time.monotonic):
        self.total = total
        self.stream = stream
        self.shown = None
        self.clock = clock
        self.start = clock()

    def show(self, done):
        if done == self.shown:
            return
        self.shown = done
        filled = self.WIDTH * done // self.total
        digits = len(str(self.total))
        self.stream.write(
            f"\rruns {done:>{digits}}/{self.total} [{'#' * filled}{'.' * (self.WIDTH - filled)}] {100 * done // self.total:3}%"
            + _rate(done, self.total, self.clock() - self.start)
        )
        self.stream.flush()

    def close(self):
        if self.shown is not None:
            self.stream.write("\n")
            self.stream.flush()


def _rate(done, total, seconds):
    """", 3.2 runs/s, 9:47 left", or nothing before a run is done."""
    if done == 0 or seconds <= 0:
        return ""
    rate = done / seconds
    left = round((total - done) / rate)
    hours, minutes, seconds = left // 3600, left // 60 % 60, left % 60
    shown = f"{hours}:{minutes:02}:{seconds:02}" if hours else f"{minutes}:{seconds:02}"
    return f", {rate:.3g} runs/s, {shown} left"
