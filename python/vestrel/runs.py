"""One run: vestrel.run plays it, vestrel.replay plays a summary row's
again, and a Run holds what it gave."""

from dataclasses import dataclass
from typing import Optional

import numpy
import pandas

from . import _vestrel
from ._vestrel import chart_image, map_image
from .settings import option_texts, row_texts, setting_texts, typed_settings
from .sweep import DERIVED_COLUMNS, _frame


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
    floats, NaN when the run ended before R0); None otherwise.
    ``settings`` holds the keywords that play the run again,
    ``vestrel.run(**run.settings)``: its seed and every setting, typed as
    run() takes them ((width, height), True for on, numbers), with
    stop_on_cycle and measure_from where it had them. The arrays are
    read-only.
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
    settings: dict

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
    return _played(planned, bool(stop_on_cycle), measure_from)


def replay(row, *, init=None, ring_scan=False, observables=False, measure_from=None, threads=None):
    """Plays the run of a summary row again: the same Run as run() gives
    with its settings and seed.

    ``row`` is a row of a sweep() summary (``table.iloc[5]``), of the
    runner's --summary read with pandas, or a dict of its columns. Its
    settings columns give the settings (an empty preset or scope, a column
    the sweep lacked: the other columns or the default), its seed column
    the seed; a row that stopped on a cycle stops on one again, and one with
    time averages (measured_rounds) measures them again, so ``measures``
    holds the row's. The start lattice ``init`` is not in the row: give the
    sweep's again. The other keywords are run()'s. A row of columns that
    this version's summaries do not have, or whose values the runner
    refuses, raises ValueError.
    """
    options = option_texts(
        ring_scan=ring_scan, observables=observables, measure_from=measure_from, threads=threads
    )
    texts = [(name, text) for name, text in row_texts(row) if name not in DERIVED_COLUMNS]
    planned = _vestrel.Plan.replaying(texts, options, init)
    return _played(planned, planned.stops_on_cycle, planned.measure_from or None)


def _played(planned, stop_on_cycle, measure_from):
    fields = planned.play_run(planned.runs[0])
    if fields["observables"] is not None:
        fields["observables"] = _frame(fields["observables"], "")
    settings = {"seed": fields["seed"], **typed_settings(planned.settings)}
    if stop_on_cycle:
        settings["stop_on_cycle"] = True
    if measure_from is not None:
        settings["measure_from"] = measure_from
    return Run(**fields, settings=settings)
