"""The examples on small grids: their tables are the sweeps', and they save their pictures."""

import os
import subprocess
import sys

import numpy
import pytest
from PIL import Image

import vestrel

EXAMPLES = os.path.join(os.environ["VESTREL_SOURCE_DIR"], "examples")


def play(example, *args):
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, example), *args], capture_output=True, text=True, check=True)
    return done.stdout


def assert_picture(path, size=(800, 350)):
    with Image.open(path) as image:
        assert image.size == size
        assert len(numpy.unique(numpy.asarray(image.convert("RGB")).reshape(-1, 3), axis=0)) > 2


def test_finite_size_example(tmp_path):
    picture = tmp_path / "sizes.png"
    out = play("finite_size.py", "--sizes", "19,25", "--runs", "3", "--rings", "4", "--seed", "5", "--output", str(picture))
    assert out.endswith(f"wrote {picture}\n")
    summary = vestrel.sweep(size=[19, 25], rings=4, runs=3, seed=5)
    for side in (19, 25):
        settled = summary[summary["width"] == side]["settled"].mean()
        assert any(line.split()[:2] == [str(side), f"{settled:.3f}"] for line in out.splitlines())
    assert_picture(picture)


def test_density_study_example(tmp_path):
    picture = tmp_path / "density.png"
    out = play("density_study.py", "--majority", "50,60,70", "--runs", "4", "--size", "16", "--rings", "3", "--seed", "2", "--output", str(picture))
    assert out.endswith(f"wrote {picture}\n")
    summary = vestrel.sweep(shares=["50:50", "60:40", "70:30"], size=16, rings=3, distance=2, runs=4, seed=2)
    agents = 16 * 16
    for majority, text in ((0.5, "0.5:0.5"), (0.6, "0.6:0.4"), (0.7, "0.7:0.3")):
        rows = summary[summary["shares"] == text]
        expected = [f"{(rows['final2'] / agents).mean():.3f}", f"{(rows['final2'] / agents).std():.3f}", f"{rows['settled'].mean():.3f}"]
        assert any(line.split()[:1] == [str(majority)] and line.split()[1:4] == expected for line in out.splitlines()), out
    assert_picture(picture)


def test_critical_temperature_example(tmp_path):
    picture = tmp_path / "critical.png"
    settings = dict(size=12, rings=3, rounds=40, measure_from=20, runs=3, seed=4)
    out = play("critical_temperature.py", "--opinions", "2,3,5", "--temperatures", "0.5,1,2,4", "--size", "12", "--rings", "3",
               "--rounds", "40", "--measure-from", "20", "--runs", "3", "--seed", "4", "--jobs", "2", "--output", str(picture))
    assert out.endswith(f"wrote {picture}\n")
    points = vestrel.aggregate(vestrel.sweep(shares=[(1, 1), (1, 1, 1), (1,) * 5], temperature=[0.5, 1, 2, 4], **settings))
    lines = out.splitlines()
    for row, k in enumerate((2, 3, 5)):
        curve = points.iloc[4 * row:4 * row + 4]
        assert (curve["shares"].astype(str).str.count(":") == k - 1).all()
        peak = curve.loc[curve["chi"].idxmax()]
        assert f"K = {k}: chi peaks at T = {peak['temperature']:.2f} (chi = {peak['chi']:.3f} ± {peak['chi_sem']:.3f})" in lines, out
    assert_picture(picture, (1200, 350))


# Grids whose runs would have no rounds to average: refused in one line, before any run, with no picture.
@pytest.mark.parametrize("args, message", [
    (["--temperatures", "0,1"], "--temperatures: every temperature must be above 0"),
    (["--temperatures", "1,nan"], "--temperatures: every temperature must be above 0"),
    (["--temperatures", "1,x"], "--temperatures: could not convert string to float: 'x'"),
    (["--rounds", "40", "--measure-from", "41"], "--measure-from: 41 is not a round from 1 to --rounds (40)"),
    (["--measure-from", "0"], "--measure-from: 0 is not a round from 1 to --rounds (6000)"),
])
def test_critical_temperature_refuses_grids_without_averages(tmp_path, args, message):
    picture = tmp_path / "critical.png"
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, "critical_temperature.py"), *args, "--output", str(picture)],
                          capture_output=True, text=True)
    assert done.returncode == 2
    assert done.stdout == ""
    assert done.stderr.splitlines()[-1].startswith(f"critical_temperature.py: error: {message}"), done.stderr
    assert not picture.exists()
