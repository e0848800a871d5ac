"""vestrel.sweep() against vestrel-batch's --summary and --csv for the same
arguments, whatever the threads."""

import pandas
import pytest

import vestrel
from conftest import pattern

# Keyword arguments and the runner's flags for the same sweep.
SWEEPS = [
    (dict(runs=3, seed=42, rounds=30), ["--runs", "3", "--seed", "42", "--rounds", "30"]),
    (
        dict(size=[(20, 10), 30], rings=[3, 4], runs=2, seed=5, rounds=20, jobs=2),
        ["--size", "20x10,30", "--rings", "3,4", "--runs", "2", "--seed", "5", "--rounds", "20", "--jobs", "2"],
    ),
    (
        dict(preset=["6:4", "4:3:3"], distance=["nb", 2], edge=[True, False], size=16, rings=5, seed=9, rounds=15, jobs=1),
        ["--preset", "6:4,4:3:3", "--distance", "nb,2", "--edge", "on,off", "--size", "16", "--rings", "5", "--seed", "9", "--rounds", "15"],
    ),
    (
        dict(self=[True, False], model=["accumulative", "fraction"], update=["async", "sync"], size=12, rings=2, seed=0),
        ["--self", "on,off", "--model", "accumulative,fraction", "--update", "async,sync", "--size", "12", "--rings", "2", "--seed", "0"],
    ),
]


@pytest.mark.parametrize("settings, flags", SWEEPS)
def test_sweep_is_the_runners_summary(runner, settings, flags):
    summary, rounds = vestrel.sweep(**settings, rounds_table=True)
    runner(*flags, "--summary", "summary.csv", "--csv", "rounds.csv")
    pandas.testing.assert_frame_equal(summary, pandas.read_csv(runner.path("summary.csv")))
    pandas.testing.assert_frame_equal(rounds, pandas.read_csv(runner.path("rounds.csv")))


def test_a_sweep_from_a_numpy_start(runner):
    start = pattern(9, 14, 2)
    summary = vestrel.sweep(init=start, distance=[1, 3], rings=3, runs=2, seed=8)
    runner("--init", runner.write_lattice("start.txt", start), "--distance", "1,3", "--rings", 3, "--runs", 2, "--seed", 8, "--summary", "summary.csv")
    pandas.testing.assert_frame_equal(summary, pandas.read_csv(runner.path("summary.csv")))


def test_rows_follow_the_run_numbers_on_any_threads():
    sweeps = [vestrel.sweep(size=10, rings=[1, 2, 3], runs=5, seed=4, jobs=jobs) for jobs in (1, 3, None)]
    assert list(sweeps[0]["run"]) == list(range(1, 16))
    for other in sweeps[1:]:
        pandas.testing.assert_frame_equal(other, sweeps[0])
