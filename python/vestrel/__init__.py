"""Vestrel's opinion model in Python: the runs of vestrel-batch, played in
this process, as numpy arrays and pandas DataFrames.

    import vestrel
    run = vestrel.run(seed=7, preset="4:3:3", size=(80, 60))
    run.final                  # the final lattice, uint8 of shape (60, 80)
    table = vestrel.sweep(size=[50, 100], runs=10, seed=1)
    noisy = vestrel.sweep(noise=[0.01, 0.1], runs=10, seed=1, measure_from=100)
    vestrel.aggregate(noisy)   # each point's mean m, chi, binder ... and errors
"""

from dataclasses import dataclass
from typing import Optional

import numpy
import pandas

from . import _vestrel
from ._vestrel import (
    OPINION_COLORS,
    chart_image,
    cluster_sizes,
    clusters,
    map_image,
    observables,
    read_lattice,
    write_lattice,
)
from .merge import merge
from .plotting import plot
from .points import aggregate
from .settings import SETTINGS, option_texts, setting_texts
from .sweep import _frame, sweep

# The version and, for a build from a git checkout, the source commit:
# "0.2.0+g651b7fc". vestrel-batch --version and the summaries' version
# column say the same.
__version__ = _vestrel.__version__

__all__ = [
    "OPINION_COLORS",
    "SETTINGS",
    "Run",
    "aggregate",
    "chart_image",
    "cluster_sizes",
    "clusters",
    "map_image",
    "merge",
    "observables",
    "plot",
    "read_lattice",
    "run",
    "sweep",
    "write_lattice",
]


@dataclass(frozen=True, eq=False, repr=False)
class Run:
    """One run, as vestrel-batch plays it with the same settings and seed.

    ``log`` is exactly what the runner prints for one run; ``stop`` its stop
    reasons ("stable", "limit+consensus"); ``changes`` the changes of each
    round; ``populations`` each opinion's agents, shape (rounds + 1,
    opinions), row 0 the start; ``initial`` and ``final`` the lattices, uint8
    opinion codes of shape (height, width). ``period`` is the smallest number
    of rounds after which the final lattice had been seen before (1 for one
    that no longer changes, 0 for one never seen before) and ``cycle_start``
    the round from which the lattices repeat with it (None without one), as
    the runner's summary has them. ``rounds`` is the round in which a stop
    test fired (for a stable run two rounds after the last change, for a
    consensus run the round of the last change); ``settled`` the last round
    in which any agent changed (0 when none did). ``observables``, with
    run(observables=True), is a DataFrame of every round's spatial
    observables from round 0 (round, clusters, largest_cluster,
    mean_cluster, interface); None otherwise. ``measures``, with
    run(measure_from=R0), holds the summary's time averages of rounds R0
    to the end by their column names (measured_rounds an int, the others
    floats, NaN when the run ended before R0); None otherwise. The arrays
    are read-only.
    """

    seed: int
    rounds: int
    stop: str
    log: str
    changes: numpy.ndarray
    populations: numpy.ndarray
    initial: numpy.ndarray
    final: numpy.ndarray
    period: int
    cycle_start: Optional[int]
    settled: int
    observables: Optional[pandas.DataFrame]
    measures: Optional[dict]

    def __post_init__(self):
        for array in (self.changes, self.populations, self.initial, self.final):
            array.flags.writeable = False

    def __repr__(self):
        height, width = self.final.shape
        return f"Run(seed={self.seed}, rounds={self.rounds}, stop={self.stop!r}, size={width}x{height})"

    def map_image(self, *, cell=None):
        """The final map as the window draws it, or with squares of ``cell``
        pixels (the runner's --cell): RGB, uint8 of shape (height, width, 3)."""
        return map_image(self.final, cell=cell)

    def chart_image(self, *, chart="window"):
        """The evolution chart as the window draws it after the last round
        (RGB, uint8 of shape (350, 220, 3)), or with ``chart="all"`` the whole
        run's shares with numbered axes and a legend, as the runner's
        --chart all (shape (400, 640, 3))."""
        return chart_image(self.populations, chart=chart)


def run(
    *,
    seed=None,
    init=None,
    stop_on_cycle=False,
    ring_scan=False,
    observables=False,
    measure_from=None,
    threads=None,
    **settings,
):
    """Plays one run, as ``vestrel-batch`` with the same settings and seed.

    Settings are named as the runner's flags (see SETTINGS) and take its
    values ("4:3:3", "nb", "sync"), or True/False for on/off, integers, and a
    (width, height) tuple for the size. ``seed`` is the run's seed (from the
    clock when None; the Run keeps it). ``init``, a 2-D integer array of shape
    (height, width), is the start lattice instead of a random one.
    ``stop_on_cycle`` ends the run when its lattice comes back with a period
    of 2 or more; ``ring_scan`` plays the literal ring scan (the same run,
    far slower); ``observables`` keeps every round's clusters and interface
    (Run.observables); ``measure_from`` averages the rounds from that one
    on (Run.measures), as the runner's --measure-from. ``threads`` splits each synchronous round over that
    many threads, with the same result (by default the processor's once the
    lattice is large enough), as the runner's --threads. What the runner
    refuses raises ValueError with its message.
    """
    options = option_texts(
        seed=seed,
        stop_on_cycle=stop_on_cycle,
        ring_scan=ring_scan,
        observables=observables,
        measure_from=measure_from,
        threads=threads,
    )
    planned = _vestrel.Plan(setting_texts(settings), options, init)
    if planned.total_runs != 1:
        raise ValueError(f"run() plays one run, and these lists of values make {planned.total_runs}; sweep() plays them")
    fields = planned.play_run(1)
    if fields["observables"] is not None:
        fields["observables"] = _frame(fields["observables"], "")
    return Run(**fields)
