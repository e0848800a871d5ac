"""The tables a sweep's shards wrote, joined into the whole sweep's file."""

import os

from . import _vestrel
from .settings import option_texts, setting_texts


def merge(out, shards, *, seed, runs=1, paired=False, measure_from=None, clusters_by_opinion=False, **settings):
    """Joins the files ``shards`` (paths) that the shards of one sweep wrote
    with vestrel-batch --shard, of either form and in any order, into the
    file ``out``: exactly the bytes of the whole sweep's --summary, --csv,
    --populations or --cluster-sizes table, as ``vestrel-batch --merge``.

    The sweep is given as to sweep(): its settings, ``runs``, ``seed`` (which
    every shard needs), ``paired``, and ``measure_from`` and
    ``clusters_by_opinion``, which give the summary its later columns. A
    file of another sweep, a missing or overlapping shard, or a file of
    other columns raises ValueError with the runner's message, before
    ``out`` is touched."""
    options = option_texts(
        seed=seed, runs=runs, paired=paired, measure_from=measure_from, clusters_by_opinion=clusters_by_opinion
    )
    plan = _vestrel.Plan(setting_texts(settings), options, None)
    plan.merge(os.fspath(out), [os.fspath(shard) for shard in shards])
