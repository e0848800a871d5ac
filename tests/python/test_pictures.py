"""Run.map_image() and chart_image() are the runner's --png pictures."""

import json
import os
import pathlib
import shutil
import subprocess

import numpy
import pytest
from PIL import Image

import vestrel

# Keyword arguments and the runner's flags for the same run.
RUNS = [
    (dict(seed=3), ["--seed", "3"]),
    (dict(size=(120, 90), rounds=5, seed=4), ["--size", "120x90", "--rounds", "5", "--seed", "4"]),
    (dict(preset="4:4:1:1", size=20, rings=5, rounds=150, seed=5), ["--preset", "4:4:1:1", "--size", "20", "--rings", "5", "--rounds", "150", "--seed", "5"]),
]


def png(path):
    with Image.open(path) as image:
        return numpy.asarray(image.convert("RGB"))


def test_plot_titles_itself_with_the_settings_away_from_their_defaults():
    pyplot = pytest.importorskip("matplotlib.pyplot")
    run = vestrel.run(size=20, rings=3, shares=[0.7, 0.3], distance=2, edge=True, update="sync", seed=2, rounds=5)
    figure = vestrel.plot(run)
    assert figure._suptitle.get_text() == repr(run) + "\nshares=0.7:0.3, distance=2, edge=on, rings=3, update=sync, rounds=5"
    pyplot.close(figure)
    plain = vestrel.run(size=20, rings=3, seed=2)
    figure = vestrel.plot(plain)
    assert figure._suptitle.get_text() == repr(plain) + "\nrings=3"
    pyplot.close(figure)


@pytest.mark.parametrize("settings, flags", RUNS)
def test_pictures_are_the_runners(runner, settings, flags):
    run = vestrel.run(**settings)
    runner(*flags, "--png", "pictures")
    for image, name in ((run.map_image(), "map"), (run.chart_image(), "chart")):
        assert image.dtype == numpy.uint8
        numpy.testing.assert_array_equal(image, png(runner.path(f"pictures/run-0001-{name}.png")))


def test_any_lattice_or_series_draws():
    run = vestrel.run(size=(30, 20), rings=4, seed=6)
    numpy.testing.assert_array_equal(vestrel.map_image(run.final.tolist()), run.map_image())
    numpy.testing.assert_array_equal(vestrel.chart_image(run.populations.astype(numpy.int64)), run.chart_image())


@pytest.mark.parametrize(
    "populations, message",
    [
        (numpy.zeros((0, 2), dtype=int), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 65535 opinions"),
        (numpy.ones((3, 65536), dtype=int), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 65535 opinions"),
        (numpy.ones((3, 2)), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 65535 opinions"),
        (numpy.array([[5, 5], [6, 5]]), "populations: round 1 holds 11 agents, round 0 10; every round must hold the same 1 to 16777216"),
        (numpy.array([[0, 0]]), "populations: round 0 holds 0 agents, round 0 0; every round must hold the same 1 to 16777216"),
        (numpy.array([[5, 5], [11, -1]]), "populations[1, 1]: count -1 is not from 0 to 16777216"),
        # Counts beyond the largest lattice, read without wrapping, and a row whose sum would overflow.
        ([[2**62, 2**62]], f"populations[0, 0]: count {2**62} is not from 0 to 16777216"),
        (numpy.array([[1, 1], [1, 2**63 + 5]], dtype=numpy.uint64), f"populations[1, 1]: count {2**63 + 5} is not from 0 to 16777216"),
        (numpy.array([[6, 2], [4, 2**24 + 1]]), "populations[1, 1]: count 16777217 is not from 0 to 16777216"),
        (numpy.array([[1, 2**63 - 1]]), f"populations[0, 1]: count {2**63 - 1} is not from 0 to 16777216"),
    ],
)
def test_bad_series(populations, message):
    with pytest.raises(ValueError) as refused:
        vestrel.chart_image(populations)
    assert str(refused.value) == message


def test_a_map_has_codes_of_opinions():
    with pytest.raises(ValueError, match=r"^lattice\[0, 1\]: code 65536 is not an opinion of the preset \(1 to 65535\)$"):
        vestrel.map_image([[1, 65536]])


def test_plot_shows_both_pictures():
    pyplot = pytest.importorskip("matplotlib.pyplot")
    run = vestrel.run(size=20, rings=3, seed=2)
    figure = vestrel.plot(run)
    shown = [axes.get_images()[0].get_array() for axes in figure.axes]
    numpy.testing.assert_array_equal(shown[0], run.map_image())
    numpy.testing.assert_array_equal(shown[1], run.chart_image())
    pyplot.close(figure)


@pytest.mark.parametrize("settings, flags", RUNS)
def test_pictures_for_talks_are_the_runners(runner, settings, flags):
    run = vestrel.run(**settings)
    runner(*flags, "--cell", "3", "--chart", "all", "--png", "pictures")
    numpy.testing.assert_array_equal(run.map_image(cell=3), png(runner.path("pictures/run-0001-map.png")))
    numpy.testing.assert_array_equal(run.chart_image(chart="all"), png(runner.path("pictures/run-0001-chart.png")))


def test_the_opinion_colours_are_the_pictures():
    assert vestrel.OPINION_COLORS.shape == (65535, 3)
    every_code = numpy.arange(1, 65536).reshape(255, 257)
    numpy.testing.assert_array_equal(vestrel.map_image(every_code, cell=1).reshape(65535, 3), vestrel.OPINION_COLORS)
    # The window's colours of opinions 1 to 4, and a colour of its own for every opinion.
    numpy.testing.assert_array_equal(vestrel.OPINION_COLORS[:4], [[0, 255, 255], [0, 0, 255], [255, 0, 0], [255, 255, 0]])
    assert len({tuple(colour) for colour in vestrel.OPINION_COLORS[:255]}) == 255


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: vestrel.map_image([[1, 2]], cell=0), "cell: 0 is not a whole number from 1 to 4096"),
        (lambda: vestrel.map_image(numpy.ones((10, 1000), dtype=int), cell=5),
         "cell: 5 pixels an agent make the map of the 1000 x 10 lattice 5000 x 50 pixels, more than 4096 on a side"),
        (lambda: vestrel.chart_image([[5, 5]], chart="bars"), "chart: 'bars' is not one of window|all"),
    ],
)
def test_bad_picture_choices(call, message):
    with pytest.raises(ValueError) as refused:
        call()
    assert str(refused.value) == message


def test_plot_of_the_whole_run_stacks_its_shares():
    pyplot = pytest.importorskip("matplotlib.pyplot")
    run = vestrel.run(preset="4:3:3", size=30, rings=5, seed=4)
    figure = vestrel.plot(run, chart="all")
    map_axes, chart_axes = figure.axes
    numpy.testing.assert_array_equal(map_axes.get_images()[0].get_array(), run.map_image())
    assert chart_axes.get_xlabel() == "round"
    assert chart_axes.get_ylabel() == "share of agents"
    assert chart_axes.get_xlim() == (0, run.rounds)
    assert chart_axes.get_ylim() == (0, 1)
    assert [text.get_text() for text in chart_axes.get_legend().get_texts()] == ["opinion 1", "opinion 2", "opinion 3"]
    handles, _ = chart_axes.get_legend_handles_labels()
    for handle, colour in zip(handles, vestrel.OPINION_COLORS[:3], strict=True):
        numpy.testing.assert_allclose(handle.get_facecolor()[0][:3], colour / 255)
    # Each band's upper edge passes through the shares stacked up to it, round by round.
    stacked = numpy.cumsum(run.populations, axis=1) / run.populations[0].sum()
    for band, edge in zip(chart_axes.collections, stacked.T):
        vertices = band.get_paths()[0].vertices
        for round_, share in enumerate(edge):
            assert numpy.any(numpy.isclose(vertices[:, 0], round_) & numpy.isclose(vertices[:, 1], share)), round_
    pyplot.close(figure)


def test_plot_knows_its_charts():
    with pytest.raises(ValueError, match=r"^chart: 'bars' is not one of window\|all$"):
        vestrel.plot(vestrel.run(size=10, rings=2, rounds=1, seed=1), chart="bars")


def test_the_page_draws_the_same_colours():
    node = shutil.which("node")
    if node is None:
        pytest.skip("no node to load the page's drawing code")
    drawing = pathlib.Path(os.environ["VESTREL_SOURCE_DIR"], "web", "drawing.js").as_uri()
    script = f"import {{ OPINION_COLORS }} from '{drawing}'; console.log(JSON.stringify(OPINION_COLORS));"
    done = subprocess.run([node, "--input-type=module", "-e", script], capture_output=True, text=True, check=True)
    page = json.loads(done.stdout)
    assert page[1:] == ["#%02x%02x%02x" % tuple(colour) for colour in vestrel.OPINION_COLORS]
