"""Sweeps: the runner's grid, seeds and run numbering, its --summary (and
--csv) as pandas DataFrames of fixed dtypes, the runs played on threads in
this process or as tasks on a Dask cluster."""

import math

import numpy
import pandas

from . import _vestrel
from .progress import progress_reporter
from .settings import option_texts, setting_texts, switch


def sweep(
    *,
    runs=1,
    seed=None,
    jobs=None,
    threads=None,
    client=None,
    init=None,
    rounds_table=False,
    populations=False,
    observables=False,
    measure_from=None,
    clusters_by_opinion=False,
    finals=False,
    progress=None,
    paired=False,
    shard=None,
    stop_on_cycle=False,
    ring_scan=False,
    **settings,
):
    """Plays every combination of the settings' values, ``runs`` runs each.

    Settings take what vestrel.run() takes, or lists of it; ``init`` starts
    every run from one lattice, which must suit every point. Returns the
    summary, a DataFrame with the rows of vestrel-batch's ``--summary`` for
    the same arguments, its ``attrs["seed"]`` the base seed (from the clock
    when ``seed`` is None). With ``rounds_table`` the per-round table
    (``--csv``; with ``observables``, each round's clusters and interface as
    ``--observables`` adds them) follows it, with ``populations`` the long
    table of every run's, round's and opinion's agents (``--populations``:
    columns run, round, opinion, count; the rounds table has opinions 1 to
    4 only), and with ``finals`` a list of the runs' final lattices aligned
    with the summary's rows: a tuple of those asked for, in that order.
    The summary of a sweep of more than four opinions ends with
    ``surviving``, the opinions left at the end. After ``final4`` the
    summary has columns of its own, derived from the runner's and not in
    its CSV: ``final_share1`` to ``final_share4`` (each opinion's final
    agents over width * height, float64) and ``consensus`` (bool: one
    opinion holds every agent at the end). With ``measure_from=R0``
    (``--measure-from``) it then gains each run's time averages of rounds
    R0 to its end (measured_rounds, m_mean, m2_mean, m4_mean, chi, binder,
    surviving_mean, clusters_mean, share1_mean...; NaN for a run that ended
    before R0), and the rounds table each round's m and surviving;
    vestrel.aggregate() gives their means and errors by grid point. With
    ``clusters_by_opinion`` (``--clusters-by-opinion``) the summary ends with
    each opinion's clusters in the final lattice: clusters1..,
    largest_cluster1.. and mean_cluster1...

    The dtypes do not depend on the grid or on the slice of it played:
    counts and sizes are int64 (seeds uint64), mean_cluster and interface
    float64, as are the time averages, words (stop, preset, distance, shares, edge, ...) categoricals
    whose categories are the texts every point of the grid can give, and
    ``cycle_start`` a nullable Int64. ``paired``, ``shard`` ("2/3" or
    (2, 3)), ``stop_on_cycle`` and ``ring_scan`` are the runner's options of
    those names. ``jobs`` threads play the runs (one per processor by
    default), and ``threads`` split each synchronous round as the runner's
    --threads (by default the processors left to each job, once the
    lattice is large enough); with ``client``, a
    ``dask.distributed.Client``, the runs are tasks on its cluster instead,
    a few runs each, with the same result.
    ``progress`` shows the runs done: True for a bar on standard error,
    False for none, a function to be called with (done, total), None (the
    default) for a bar on a terminal or in a notebook. Settings the runner
    refuses raise ValueError with its message before any run.
    """
    if client is not None:
        _check_client(client)
    rounds_table, finals = switch("rounds_table", rounds_table), switch("finals", finals)
    options = dict(
        runs=runs,
        jobs=jobs,
        threads=threads,
        paired=paired,
        shard=shard,
        stop_on_cycle=stop_on_cycle,
        ring_scan=ring_scan,
        observables=observables,
        measure_from=measure_from,
        clusters_by_opinion=clusters_by_opinion,
    )
    texts = setting_texts(settings)
    planned = _vestrel.Plan(texts, option_texts(seed=seed, **options), init)
    first, last = planned.runs
    total = max(last - first + 1, 0)
    with progress_reporter(progress, total) as report:
        if total == 0:
            summary, rounds, counts, lattices = [], [], [], []
        elif client is None:
            summary, rounds, counts, lattices = planned.tables(first, last, rounds_table, populations, finals, report)
        else:
            # Every task derives its runs' seeds from the one base seed.
            fixed = option_texts(seed=planned.seed, **options)
            summary, rounds, counts, lattices = _on_cluster(
                client, texts, fixed, init, first, last, (rounds_table, populations, finals), report
            )
    summary_frame = _with_derived(_frame(summary, planned.summary_header()))
    summary_frame.attrs["seed"] = planned.seed
    results = [summary_frame]
    if rounds_table:
        results.append(_frame(rounds, planned.rounds_header()))
    if populations:
        results.append(_frame(counts, planned.populations_header()))
    if finals:
        results.append(lattices)
    return results[0] if len(results) == 1 else tuple(results)


# The summary's columns that the Python side derives from the runner's, after
# final4: each opinion's final share of the agents, and whether one opinion
# holds them all. The runner's CSV has none of them.
DERIVED_COLUMNS = ("final_share1", "final_share2", "final_share3", "final_share4", "consensus")


def _with_derived(summary):
    finals = summary[[f"final{k}" for k in range(1, 5)]].astype("int64")
    agents = summary["width"].astype("int64") * summary["height"].astype("int64")
    derived = {f"final_share{k}": (finals[f"final{k}"] / agents).astype("float64") for k in range(1, 5)}
    # A run of more opinions than the final columns hold tells its survivors.
    survivors = summary["surviving"].astype("int64") if "surviving" in summary.columns else (finals > 0).sum(axis=1)
    derived["consensus"] = (survivors == 1).astype("bool")
    at = summary.columns.get_loc("final4") + 1
    return pandas.concat([summary.iloc[:, :at], pandas.DataFrame(derived, index=summary.index), summary.iloc[:, at:]], axis=1)


def _check_client(client):
    try:
        from dask.distributed import Client
    except ImportError:  # then nothing is a Dask client
        Client = ()
    if not isinstance(client, Client):
        raise TypeError(f"client: expected a dask.distributed.Client, not {type(client).__name__}")


def play_tables(first, last, settings, options, init, wanted):
    """The tables and final lattices of runs ``first`` to ``last`` of the
    sweep ``settings`` and ``options`` make, ``wanted`` saying whether the
    rounds table, the populations and the lattices are. A task on a
    cluster's worker, whose runs stop once the task is cancelled."""
    try:
        return _vestrel.Plan(settings, options, init).tables(first, last, *wanted, poll=_stop_if_cancelled())
    except TaskCancelled:
        return None  # for no one: ending quietly, the worker logs no failure


class TaskCancelled(Exception):
    """The Dask task playing the runs was cancelled: they stop."""


def _stop_if_cancelled():
    """For the task this worker's thread plays: raises TaskCancelled once
    it was cancelled. Dask leaves a cancelled task that is playing to run
    to its end, and with it the worker's thread, which the next tasks wait
    for."""
    from distributed import get_worker

    worker = get_worker()
    key = worker.get_current_task()

    def poll():
        task = worker.state.tasks.get(key)
        if task is None or task.state == "cancelled":
            raise TaskCancelled(key)

    return poll


def _chunks(first, last, workers):
    """The runs in contiguous slices, about four a worker, so that a task
    plays enough runs to outweigh its own cost and the last ones still
    spread over the workers."""
    size = max(1, math.ceil((last - first + 1) / (4 * max(workers, 1))))
    return [(start, min(start + size - 1, last)) for start in range(first, last + 1, size)]


def _on_cluster(client, settings, options, init, first, last, wanted, report):
    from dask.distributed import as_completed

    if init is not None:
        init = client.scatter(init, broadcast=True)
    workers = sum(client.nthreads().values())
    chunks = _chunks(first, last, workers)
    futures = [
        client.submit(play_tables, a, b, settings, options, init, wanted, pure=False) for a, b in chunks
    ]
    try:
        done = 0
        for future in as_completed(futures):
            a, b = chunks[futures.index(future)]
            done += b - a + 1
            if report is not None:
                report(done)
        tables = client.gather(futures)  # in run order
    except BaseException:  # Ctrl-C, a failing task or report: no task plays on
        client.cancel(futures)
        raise
    return (
        _joined([table[0] for table in tables]),
        _joined([table[1] for table in tables]),
        _joined([table[2] for table in tables]),
        [lattice for table in tables for lattice in table[3]],
    )


def _joined(tables):
    """One table's columns from the columns of several slices' tables."""
    if not tables or not tables[0]:
        return []
    joined = []
    for i, (name, kind, _, categories) in enumerate(tables[0]):
        parts = [table[i][2] for table in tables]
        if kind in ("word", "number_or_word", "optional"):
            joined.append((name, kind, [value for part in parts for value in part], categories))
        else:
            joined.append((name, kind, numpy.concatenate(parts), categories))
    return joined


_DTYPES = {"int": "int64", "uint": "uint64", "real": "float64"}


def _number_or_word(text):
    """A column's text as the number it writes (the shortest digits that read
    back as it), or as the word it is."""
    try:
        return float(text)
    except ValueError:
        return text


def _frame(columns, header):
    """A DataFrame of (name, kind, values, categories) columns; the header's
    columns, empty, when there are no rows."""
    if not columns:
        return pandas.DataFrame({name: pandas.Series(dtype="object") for name in header.strip().split(",")})
    data = {}
    for name, kind, values, categories in columns:
        if kind == "word":
            data[name] = pandas.Categorical(values, categories=categories)
        elif kind == "number_or_word":
            # Numbers as numbers, so that frame.distance == 4 picks the rows of 4.
            data[name] = pandas.Categorical(
                [_number_or_word(value) for value in values], categories=[_number_or_word(word) for word in categories]
            )
        elif kind == "optional":
            data[name] = pandas.array(values, dtype="Int64")
        else:
            data[name] = pandas.array(values, dtype=_DTYPES[kind])
    return pandas.DataFrame(data)
