"""A sweep's runs by grid point: the mean of each time average over a
point's runs and its standard error."""

import pandas

from . import _vestrel

# The summary's columns of a run's settings, which name its grid point.
_SETTINGS_COLUMNS = frozenset(_vestrel.settings_column_names())


def aggregate(summary):
    """The time averages of a sweep's runs, by grid point.

    ``summary`` is a sweep(measure_from=R0) summary, or one the runner
    wrote with --measure-from and pandas.read_csv read. Returns a DataFrame
    with a row per grid point, in the order the summary first has them: its
    settings columns, ``runs`` (the point's rows), ``measured_runs`` (those
    with a measured round), then for each column of time averages
    (measured_rounds and every one after it: m_mean, m2_mean, m4_mean, chi,
    binder, surviving_mean, clusters_mean, share1_mean, ...) its mean over
    the point's runs under its own name and the standard error of that
    mean as NAME_sem: the runs' standard deviation with ddof=1 over the
    square root of their number. A run with no measured round (NaN) is left
    out of both; a point of a single measured run has a NaN error.
    """
    if "measured_rounds" not in summary.columns:
        raise ValueError("aggregate: the summary has no time averages; sweep(measure_from=R0) gives them")
    points = [name for name in summary.columns if name in _SETTINGS_COLUMNS]
    measures = list(summary.columns[summary.columns.get_loc("measured_rounds") :])
    groups = summary.groupby(points, sort=False, observed=True, dropna=False)
    table = groups.size().rename("runs").to_frame()
    table["measured_runs"] = groups["measured_rounds"].agg(lambda rounds: int((rounds > 0).sum())).astype("int64")
    means, errors = groups[measures].mean(), groups[measures].sem(ddof=1)
    for name in measures:
        table[name] = means[name].astype("float64")
        table[name + "_sem"] = errors[name].astype("float64")
    return table.reset_index()
