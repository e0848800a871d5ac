"""Sweeps: the runner's grid, seeds and run numbering, its --summary (and
--csv) as pandas DataFrames of fixed dtypes, the runs played on threads in
this process or as tasks on a Dask cluster."""

import numpy
import pandas

from . import _vestrel
from .settings import option_texts, setting_texts


def sweep(
    *,
    runs=1,
    seed=None,
    jobs=None,
    client=None,
    init=None,
    rounds_table=False,
    paired=False,
    shard=None,
    stop_on_cycle=False,
    ring_scan=False,
    **settings,
):
    """Plays every combination of the settings' values, ``runs`` runs each.

    Settings take what vestrel.run() takes, or lists of it; ``init`` starts
    every run from one lattice, which must suit every preset. Returns the
    summary, a DataFrame with the rows of vestrel-batch's ``--summary`` for
    the same arguments, its ``attrs["seed"]`` the base seed (from the clock
    when ``seed`` is None); with ``rounds_table``, a pair of it and the
    per-round table (``--csv``). The dtypes do not depend on the grid: counts
    and sizes are int64 (the seed uint64), words (stop, preset, distance,
    edge, scope, self, model, update) are categoricals of their text, and
    ``cycle_start`` is a nullable Int64. ``paired``, ``shard`` ("2/3" or
    (2, 3)), ``stop_on_cycle`` and ``ring_scan`` are the runner's options of
    those names. ``jobs`` threads play the runs (one per processor by
    default); with ``client``, a ``dask.distributed.Client``, each run is a
    task on its cluster instead, with the same result. Settings the runner
    refuses raise ValueError with its message before any run.
    """
    options = dict(runs=runs, jobs=jobs, paired=paired, shard=shard, stop_on_cycle=stop_on_cycle, ring_scan=ring_scan)
    texts = setting_texts(settings)
    planned = _vestrel.Plan(texts, option_texts(seed=seed, **options), init)
    first, last = planned.runs
    if client is None or last < first:
        summary, rounds = planned.tables(first, last, rounds_table) if first <= last else ([], [])
    else:
        # Every task derives its run's seed from the one base seed.
        summary, rounds = _on_cluster(client, texts, option_texts(seed=planned.seed, **options), init, first, last, rounds_table)
    summary_frame = _frame(summary, _vestrel.summary_header())
    summary_frame.attrs["seed"] = planned.seed
    if not rounds_table:
        return summary_frame
    return summary_frame, _frame(rounds, _vestrel.rounds_header())


def play_tables(run, settings, options, init, rounds_table):
    """The summary and rounds columns of run ``run`` of the sweep
    ``settings`` and ``options`` make. A task on a cluster's worker."""
    return _vestrel.Plan(settings, options, init).tables(run, run, rounds_table)


def _on_cluster(client, settings, options, init, first, last, rounds_table):
    if init is not None:
        init = client.scatter(init, broadcast=True)
    futures = client.map(play_tables, range(first, last + 1), settings=settings, options=options, init=init, rounds_table=rounds_table)
    tables = client.gather(futures)  # in run order
    return _joined([summary for summary, _ in tables]), _joined([rounds for _, rounds in tables])


def _joined(tables):
    """One table's columns from the columns of several runs' tables."""
    if not tables:
        return []
    joined = []
    for i, (name, kind, _, categories) in enumerate(tables[0]):
        parts = [table[i][2] for table in tables]
        if kind in ("word", "optional"):
            joined.append((name, kind, [value for part in parts for value in part], categories))
        else:
            joined.append((name, kind, numpy.concatenate(parts), categories))
    return joined


_DTYPES = {"int": "int64", "uint": "uint64"}


def _frame(columns, header):
    """A DataFrame of (name, kind, values, categories) columns; the header's
    columns, empty, when there are no rows."""
    if not columns:
        return pandas.DataFrame({name: pandas.Series(dtype="object") for name in header.strip().split(",")})
    data = {}
    for name, kind, values, categories in columns:
        if kind == "word":
            data[name] = pandas.Categorical(values, categories=categories)
        elif kind == "optional":
            data[name] = pandas.array(values, dtype="Int64")
        else:
            data[name] = pandas.array(values, dtype=_DTYPES[kind])
    return pandas.DataFrame(data)
