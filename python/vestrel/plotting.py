"""Pictures of a run in a notebook, with matplotlib."""


def plot(run):
    """Shows the run's final map and its evolution chart side by side, as the
    window shows them, and returns the matplotlib figure."""
    try:
        import matplotlib.pyplot as pyplot
    except ImportError as error:
        raise ImportError("vestrel.plot needs matplotlib (Debian: python3-matplotlib)") from error
    figure, (map_axes, chart_axes) = pyplot.subplots(1, 2, figsize=(8, 4), width_ratios=(400, 220))
    for axes, image, title in ((map_axes, run.map_image(), "map"), (chart_axes, run.chart_image(), "chart")):
        axes.imshow(image)
        axes.set_title(title)
        axes.set_axis_off()
    figure.suptitle(repr(run))
    return figure
