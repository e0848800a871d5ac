"""Pictures of a run in a notebook, with matplotlib."""

from . import _vestrel
from .settings import typed_settings

CHARTS = ("window", "all")


def plot(run, chart="window"):
    """Shows the run's final map beside a chart of its opinions and returns
    the matplotlib figure.

    ``chart="window"`` (the default) shows the evolution chart as the window
    draws it after the last round (the last 100 rounds, without numbers).
    ``chart="all"`` plots the whole run's population shares, round by round,
    as a stacked area chart in the window's colours (opinion 1 at the
    bottom), with a round axis, a share axis from 0 to 100 % and a legend
    naming the opinions: the matplotlib twin of the runner's --chart all.
    """
    if chart not in CHARTS:
        raise ValueError(f"chart: {chart!r} is not one of window|all")
    try:
        import matplotlib.pyplot as pyplot
    except ImportError as error:
        raise ImportError("vestrel.plot needs matplotlib (Debian: python3-matplotlib)") from error
    if chart == "window":
        figure, (map_axes, chart_axes) = pyplot.subplots(1, 2, figsize=(8, 4), width_ratios=(400, 220))
        _show(chart_axes, run.chart_image(), "chart")
    else:
        figure, (map_axes, chart_axes) = pyplot.subplots(
            1, 2, figsize=(11, 4), width_ratios=(4, 6.4), layout="constrained"
        )
        _plot_shares(chart_axes, run.populations)
    _show(map_axes, run.map_image(), "map")
    figure.suptitle(title(run))
    return figure


def title(run):
    """The run and its settings away from their defaults:
    "Run(seed=7, rounds=12, stop='stable', size=50x50)" and below it
    "preset=4:3:3, distance=2, update=sync"."""
    defaults = typed_settings(_vestrel.Plan([], [], None).settings)
    away = [
        f"{name}={_shown(value)}"
        for name, value in run.settings.items()
        if name not in ("seed", "size") and defaults.get(name) != value
    ]
    return repr(run) + ("\n" + ", ".join(away) if away else "")


def _shown(value):
    """As the runner's flags write it: 7:3, on, 2."""
    if isinstance(value, tuple):
        return ":".join(map(str, value))
    if isinstance(value, bool):
        return "on" if value else "off"
    return value


def _show(axes, image, title):
    axes.imshow(image)
    axes.set_title(title)
    axes.set_axis_off()


def _plot_shares(axes, populations):
    from matplotlib.ticker import MaxNLocator, PercentFormatter

    rounds = len(populations) - 1
    shares = populations / populations[0].sum()
    opinions = range(1, populations.shape[1] + 1)
    axes.stackplot(
        range(rounds + 1),
        shares.T,
        colors=[_vestrel.OPINION_COLORS[k - 1] / 255 for k in opinions],
        labels=[f"opinion {k}" for k in opinions],
    )
    axes.set_xlim(0, max(rounds, 1))
    axes.set_ylim(0, 1)
    axes.xaxis.set_major_locator(MaxNLocator(integer=True))
    axes.yaxis.set_major_formatter(PercentFormatter(1.0))
    axes.set_xlabel("round")
    axes.set_ylabel("share of agents")
    axes.set_title("shares")
    axes.legend(loc="upper left", bbox_to_anchor=(1.01, 1), borderaxespad=0, frameon=False)
