"""Run.map_image() and chart_image() are the runner's --png pictures."""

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
        (numpy.zeros((0, 2), dtype=int), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 4 opinions"),
        (numpy.ones((3, 5), dtype=int), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 4 opinions"),
        (numpy.ones((3, 2)), "populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to 4 opinions"),
        (numpy.array([[5, 5], [6, 5]]), "populations: round 1 holds 11 agents, round 0 10; every round must hold the same 1 to 16777216"),
        (numpy.array([[0, 0]]), "populations: round 0 holds 0 agents, round 0 0; every round must hold the same 1 to 16777216"),
        (numpy.array([[5, 5], [11, -1]]), "populations: a negative count in round 1"),
    ],
)
def test_bad_series(populations, message):
    with pytest.raises(ValueError) as refused:
        vestrel.chart_image(populations)
    assert str(refused.value) == message


def test_a_map_has_codes_of_opinions():
    with pytest.raises(ValueError, match=r"^lattice\[0, 1\]: code 5 is not an opinion of the preset \(1 to 4\)$"):
        vestrel.map_image([[1, 5]])


def test_plot_shows_both_pictures():
    pyplot = pytest.importorskip("matplotlib.pyplot")
    run = vestrel.run(size=20, rings=3, seed=2)
    figure = vestrel.plot(run)
    shown = [axes.get_images()[0].get_array() for axes in figure.axes]
    numpy.testing.assert_array_equal(shown[0], run.map_image())
    numpy.testing.assert_array_equal(shown[1], run.chart_image())
    pyplot.close(figure)
