"""How a sweep shows the runs it has done: a bar on a terminal or in a
notebook, a function of the caller's, or nothing."""

import contextlib
import sys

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
    """One line, redrawn in place: "runs  120/2000 [###.....]   6%"."""

    WIDTH = 30

    def __init__(self, total, stream):
        self.total = total
        self.stream = stream
        self.shown = None

    def show(self, done):
        if done == self.shown:
            return
        self.shown = done
        filled = self.WIDTH * done // self.total
        digits = len(str(self.total))
        self.stream.write(
            f"\rruns {done:>{digits}}/{self.total} [{'#' * filled}{'.' * (self.WIDTH - filled)}] {100 * done // self.total:3}%"
        )
        self.stream.flush()

    def close(self):
        if self.shown is not None:
            self.stream.write("\n")
            self.stream.flush()
