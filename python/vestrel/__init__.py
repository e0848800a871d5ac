"""Vestrel's opinion model in Python: the runs of vestrel-batch, played in
this process, as numpy arrays and pandas DataFrames.

    import vestrel
    run = vestrel.run(seed=7, preset="4:3:3", size=(80, 60))
    run.final                  # the final lattice, uint8 of shape (60, 80)
    table = vestrel.sweep(size=[50, 100], runs=10, seed=1)
    again = vestrel.replay(table.iloc[3])   # the run of row 3, played again
    noisy = vestrel.sweep(noise=[0.01, 0.1], runs=10, seed=1, measure_from=100)
    vestrel.aggregate(noisy)   # each point's mean m, chi, binder ... and errors
"""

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
from ._vestrel import __version__ as __version__
from .merge import merge
from .plotting import plot
from .points import aggregate
from .runs import Run, replay, run
from .settings import SETTINGS
from .sweep import sweep

# __version__: the version and, for a build from a git checkout, the source
# commit: "0.2.0+g651b7fc". vestrel-batch --version and the summaries'
# version column say the same.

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
    "replay",
    "run",
    "sweep",
    "write_lattice",
]
