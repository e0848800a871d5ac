"""Sweeps: the runner's grid, seeds and run numbering, its --summary (and
--csv) as pandas DataFrames, the runs played on threads in this process or
as tasks on a Dask cluster."""

import io

import pandas

from . import _vestrel
from .flags import runner_flags


def sweep(*, runs=1, seed=None, jobs=None, client=None, init=None, rounds_table=False, **settings):
    """Plays every combination of the settings' values, ``runs`` runs each.

    Settings take what vestrel.run() takes, or lists of it; ``init`` starts
    every run from one lattice, which must suit every preset. Returns the
    summary, a DataFrame equal to ``pandas.read_csv`` of vestrel-batch's
    ``--summary`` for the same arguments, its ``attrs["seed"]`` the base seed
    (from the clock when ``seed`` is None); with ``rounds_table``, a pair of
    it and the per-round table (``--csv``). ``jobs`` threads play the runs (one
    per processor by default); with ``client``, a ``dask.distributed.Client``,
    each run is a task on its cluster instead, with the same result. Settings
    the runner refuses raise ValueError with its message before any run.
    """
    options = dict(runs=runs, jobs=jobs)
    planned = _vestrel.SweepRuns(runner_flags(settings, seed=seed, **options), init)
    if client is None:
        summary, rounds = planned.rows(1, planned.total_runs, rounds_table)
    else:
        # Every task derives its run's seed from the one base seed.
        flags = runner_flags(settings, seed=planned.seed, **options)
        summary, rounds = _on_cluster(client, flags, init, planned.total_runs, rounds_table)
    summary_frame = _frame(_vestrel.summary_header() + summary)
    summary_frame.attrs["seed"] = planned.seed
    if not rounds_table:
        return summary_frame
    return summary_frame, _frame(_vestrel.rounds_header() + rounds)


def play_rows(run, flags, init, rounds_table):
    """Run ``run`` of the sweep ``flags`` asks for: its summary and rounds rows.
    A task on a cluster's worker."""
    return _vestrel.SweepRuns(flags, init).rows(run, run, rounds_table)


def _on_cluster(client, flags, init, total_runs, rounds_table):
    if init is not None:
        init = client.scatter(init, broadcast=True)
    futures = client.map(play_rows, range(1, total_runs + 1), flags=flags, init=init, rounds_table=rounds_table)
    rows = client.gather(futures)  # in run order
    return "".join(summary for summary, _ in rows), "".join(rounds for _, rounds in rows)


def _frame(csv_text):
    return pandas.read_csv(io.StringIO(csv_text))
