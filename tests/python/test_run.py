"""vestrel.run() against vestrel-batch: the same settings and seed give the
same log, final lattice, rounds and populations."""

import io
import os

import numpy
import pandas
import pytest

import vestrel
from conftest import lattice_text, pattern

# Keyword arguments and the runner's flags for the same settings.
SETTINGS = [
    ({}, []),
    (
        dict(preset="4:4:1:1", distance=2, update="sync", rounds=100, edge=True),
        ["--preset", "4:4:1:1", "--distance", "2", "--update", "sync", "--rounds", "100", "--edge", "on"],
    ),
    (
        dict(size=(37, 21), rings=9, self=False, model="fraction"),
        ["--size", "37x21", "--rings", "9", "--self", "off", "--model", "fraction"],
    ),
    (dict(preset="6:2:2", distance="nb", scope="narrow", size=30), ["--preset", "6:2:2", "--distance", "nb", "--narrow", "--size", "30"]),
    (dict(shares=(0.55, 0.45), distance=1.5, rings=6, size=30), ["--shares", "0.55:0.45", "--distance", "1.5", "--rings", "6", "--size", "30"]),
    (dict(shares="1:1:1", distance=0.1, rings=5, size=24), ["--shares", "1:1:1", "--distance", "0.1", "--rings", "5", "--size", "24"]),
    (dict(edge=numpy.bool_(True), self=numpy.False_, size=20, rings=3), ["--edge", "on", "--self", "off", "--size", "20", "--rings", "3"]),
    (dict(update="random-sequential", size=(30, 20), rings=4), ["--update", "random-sequential", "--size", "30x20", "--rings", "4"]),
]


def check_same_run(run, runner, args):
    """`run` is the run vestrel-batch plays with `args`: log, tables and final lattice."""
    log = runner(*args, "--summary", "summary.csv", "--csv", "rounds.csv", "--final", "final.txt")
    assert run.log == log
    assert lattice_text(run.final) == runner.read("final.txt")
    (summary,) = runner.table("summary.csv").itertuples()
    assert (run.seed, run.rounds, run.stop, run.period, run.settled) == (summary.seed, summary.rounds, summary.stop, summary.period, summary.settled)
    assert run.cycle_start == (None if pandas.isna(summary.cycle_start) else summary.cycle_start)
    rounds = runner.table("rounds.csv")
    opinions = run.populations.shape[1]
    numpy.testing.assert_array_equal(run.populations, rounds[[f"pop{k}" for k in range(1, opinions + 1)]])
    assert not rounds[[f"pop{k}" for k in range(opinions + 1, 5)]].to_numpy().any()
    numpy.testing.assert_array_equal(run.changes, rounds["changes"][1:])


@pytest.mark.parametrize("settings, flags", SETTINGS)
def test_run_is_the_runners(runner, settings, flags):
    run = vestrel.run(**settings, seed=7)
    check_same_run(run, runner, [*flags, "--seed", "7"])
    assert run.initial.dtype == run.final.dtype == numpy.uint8
    assert run.initial.shape == run.final.shape
    numpy.testing.assert_array_equal(run.populations[0], numpy.bincount(run.initial.ravel(), minlength=run.populations.shape[1] + 1)[1:])


@pytest.mark.parametrize("height, width, preset", [(13, 29, "6:4"), (40, 9, "4:3:3"), (1, 1, "4:4:1:1")])
def test_a_numpy_start_is_a_lattice_file(runner, height, width, preset):
    start = pattern(height, width, int(preset.count(":")) + 1)
    run = vestrel.run(init=start, preset=preset, rings=3, edge=True, seed=11)
    check_same_run(run, runner, ["--init", runner.write_lattice("start.txt", start), "--preset", preset, "--rings", "3", "--edge", "--seed", "11"])
    numpy.testing.assert_array_equal(run.initial, start)


@pytest.mark.parametrize(
    "convert",
    [
        lambda a: a.astype(numpy.uint8),
        lambda a: a.astype(numpy.int16),
        lambda a: a.astype(numpy.uint64),
        lambda a: numpy.asfortranarray(a),
        lambda a: a.tolist(),
        lambda a: numpy.flipud(numpy.flipud(a)),  # a strided view
    ],
)
def test_lattices_round_trip(convert):
    start = pattern(7, 12, 3)
    first = vestrel.run(init=convert(start), preset="4:3:3", rings=2, rounds=3, seed=5)
    numpy.testing.assert_array_equal(first.initial, start)
    again = vestrel.run(init=first.final, preset="4:3:3", rings=2, rounds=3, seed=5)
    numpy.testing.assert_array_equal(again.initial, first.final)


def test_the_seed_from_the_clock_replays(runner):
    run = vestrel.run(size=20, rings=4)
    assert run.log == runner("--size", 20, "--rings", 4, "--seed", run.seed)


def test_arrays_are_read_only():
    run = vestrel.run(size=8, rings=2, seed=1)
    for array in (run.changes, run.populations, run.initial, run.final):
        with pytest.raises(ValueError):
            array[0] = 1


def test_a_run_in_a_cycle_stops_on_it(runner):
    checkerboard = numpy.indices((8, 8)).sum(axis=0) % 2 + 1
    run = vestrel.run(init=checkerboard, distance="nb", update="sync", rounds=50, seed=2, stop_on_cycle=True)
    assert (run.stop, run.rounds, run.period, run.cycle_start) == ("cycle", 2, 2, 0)
    check_same_run(run, runner, ["--init", runner.write_lattice("start.txt", checkerboard), "--distance", "nb", "--sync", "--rounds", "50", "--seed", "2", "--stop-on-cycle"])


def test_run_takes_every_option_of_one_run():
    fast = vestrel.run(size=12, rings=3, seed=9)
    literal = vestrel.run(size=12, rings=3, seed=9, ring_scan=True)
    assert fast.log == literal.log
    numpy.testing.assert_array_equal(fast.final, literal.final)
    one = vestrel.run(size=(31, 17), rings=3, update="sync", seed=9, threads=1)
    split = vestrel.run(size=(31, 17), rings=3, update="sync", seed=9, threads=3)
    assert split.log == one.log
    numpy.testing.assert_array_equal(split.populations, one.populations)
    numpy.testing.assert_array_equal(split.final, one.final)
    with pytest.raises(TypeError):
        vestrel.run(size=12, paired=True)


def test_observables_of_every_round_are_the_runners(runner):
    run = vestrel.run(size=(30, 20), rings=4, shares="7:3", seed=3, observables=True)
    runner("--size", "30x20", "--rings", 4, "--shares", "7:3", "--seed", 3, "--csv", "rounds.csv", "--observables")
    rounds = runner.table("rounds.csv")
    assert list(run.observables.columns) == ["round", "clusters", "largest_cluster", "mean_cluster", "interface"]
    pandas.testing.assert_frame_equal(run.observables, rounds[run.observables.columns], check_dtype=True)
    last = vestrel.observables(run.final, torus=True)
    assert run.observables.iloc[-1][["clusters", "largest_cluster", "mean_cluster", "interface"]].tolist() == list(last.values())
    assert vestrel.run(size=12, rings=2, seed=1).observables is None


def test_settled_is_the_last_round_with_a_change():
    stable = vestrel.run(size=30, rings=4, seed=5)
    assert stable.stop == "stable" and stable.changes[stable.settled - 1] > 0
    assert not stable.changes[stable.settled:].any() and stable.rounds == stable.settled + 2
    consensus = vestrel.run(size=30, rings=4, shares="9:1", seed=5)
    assert consensus.stop.endswith("consensus") and consensus.settled == consensus.rounds
    still = vestrel.run(init=numpy.ones((8, 8), dtype=numpy.uint8), rings=2, seed=5)
    assert still.settled == 0


def test_version_names_the_runner_and_the_summaries(runner):
    assert runner("--version") == f"vestrel-batch {vestrel.__version__}\n"
    with open(os.path.join(os.environ["VESTREL_SOURCE_DIR"], "CITATION.cff"), encoding="utf-8") as citation:
        cited = [line.split(":", 1)[1].strip() for line in citation if line.startswith("version:")]
    assert cited == [vestrel.__version__.split("+")[0]]
    summary = vestrel.sweep(size=12, rings=2, seed=77)
    assert summary["version"].tolist() == [vestrel.__version__]
    assert summary["base_seed"].tolist() == [77]


def test_the_module_names_the_instruction_set_its_draws_take():
    from vestrel import _vestrel

    assert _vestrel.draw_path() in {"serial", "sse2", "avx2", "avx512"}
