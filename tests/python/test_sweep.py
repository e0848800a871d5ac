"""vestrel.sweep() against vestrel-batch's --summary and --csv for the same
arguments, whatever the threads."""

import io
import re

import numpy
import pandas
import pytest

import vestrel
from conftest import assert_same_values, pattern
from vestrel.progress import Bar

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
    # The runner's options beside the settings: paired seeds, cycles, shards and the ring scan.
    (
        dict(distance="nb", update="sync", size=12, runs=4, seed=3, rounds=40, stop_on_cycle=True, paired=True, preset=["6:4", "4:3:3"]),
        ["--distance", "nb", "--update", "sync", "--size", "12", "--runs", "4", "--seed", "3", "--rounds", "40", "--stop-on-cycle", "--paired", "--preset", "6:4,4:3:3"],
    ),
    (dict(size=14, rings=[2, 3], runs=5, seed=6, shard="2/3"), ["--size", "14", "--rings", "2,3", "--runs", "5", "--seed", "6", "--shard", "2/3"]),
    (dict(size=14, rings=[2, 3], runs=5, seed=6, shard=(3, 3)), ["--size", "14", "--rings", "2,3", "--runs", "5", "--seed", "6", "--shard", "3/3"]),
    (dict(size=10, rings=2, edge=True, runs=2, seed=4, ring_scan=True), ["--size", "10", "--rings", "2", "--edge", "--runs", "2", "--seed", "4", "--ring-scan"]),
    # A density study and an exponent study, with every round's observables.
    (
        dict(shares=["0.5:0.5", (0.55, 0.45), "0.6:0.4", "0.65:0.35"], size=16, rings=4, runs=3, seed=12, observables=True),
        ["--shares", "0.5:0.5,0.55:0.45,0.6:0.4,0.65:0.35", "--size", "16", "--rings", "4", "--runs", "3", "--seed", "12", "--observables"],
    ),
    (
        dict(distance=[0.5, 1, 1.5, 2, 3], size=16, rings=5, runs=2, seed=13),
        ["--distance", "0.5,1,1.5,2,3", "--size", "16", "--rings", "5", "--runs", "2", "--seed", "13"],
    ),
    # Noise, asynchronous and synchronous, with a number the tables write in scientific form.
    (
        dict(noise=[0, 0.05, 1e-05], update=["async", "sync"], size=14, rings=3, runs=2, seed=21, rounds=15),
        ["--noise", "0,0.05,0.00001", "--update", "async,sync", "--size", "14", "--rings", "3", "--runs", "2", "--seed", "21", "--rounds", "15"],
    ),
    # Time averages, of runs that stop before their first measured round too.
    (
        dict(noise=[0, 0.05], preset=["6:4", "4:3:3"], size=14, rings=3, runs=3, seed=2, rounds=30, measure_from=10),
        ["--noise", "0,0.05", "--preset", "6:4,4:3:3", "--size", "14", "--rings", "3", "--runs", "3", "--seed", "2", "--rounds", "30", "--measure-from", "10"],
    ),
    # Every update order, random-sequential with noise and without.
    (
        dict(update=["async", "sync", "random-sequential"], noise=[0, 0.05], size=14, rings=3, runs=2, seed=22, rounds=15),
        ["--update", "async,sync,random-sequential", "--noise", "0,0.05", "--size", "14", "--rings", "3", "--runs", "2", "--seed", "22", "--rounds", "15"],
    ),
    # Lists as ranges, tuples and arrays; a 0-D array and a string are one value.
    (
        dict(rings=range(2, 4), distance=(2, "nb"), preset=numpy.array(["6:4", "4:3:3"]), size=numpy.array(12), edge="on", runs=2, seed=5),
        ["--rings", "2,3", "--distance", "2,nb", "--preset", "6:4,4:3:3", "--size", "12", "--edge", "on", "--runs", "2", "--seed", "5"],
    ),
    # The Euclidean metric and every agent acting, on a torus and bounded.
    (
        dict(metric=["manhattan", "euclidean"], rings=[3, "all"], edge=[False, True], size=(13, 9), runs=2, seed=17, rounds=10),
        ["--metric", "manhattan,euclidean", "--rings", "3,all", "--edge", "off,on", "--size", "13x9", "--runs", "2", "--seed", "17", "--rounds", "10"],
    ),
    # numpy's booleans as Python's: on/off, in lists too, and switches.
    (
        dict(edge=numpy.array([True, False]), self=numpy.bool_(False), size=12, rings=2, runs=2, seed=8, paired=numpy.bool_(True), ring_scan=numpy.bool_(False)),
        ["--edge", "on,off", "--self", "off", "--size", "12", "--rings", "2", "--runs", "2", "--seed", "8", "--paired"],
    ),
]


@pytest.mark.parametrize("settings, flags", SWEEPS)
def test_sweep_is_the_runners_summary(runner, settings, flags):
    summary, rounds = vestrel.sweep(**settings, rounds_table=True)
    runner(*flags, "--summary", "summary.csv", "--csv", "rounds.csv")
    assert_same_values(summary, runner.table("summary.csv"))
    assert_same_values(rounds, runner.table("rounds.csv"))


def test_a_sweep_from_a_numpy_start(runner):
    start = pattern(9, 14, 2)
    summary = vestrel.sweep(init=start, distance=[1, 3], rings=3, runs=2, seed=8)
    runner("--init", runner.write_lattice("start.txt", start), "--distance", "1,3", "--rings", 3, "--runs", 2, "--seed", 8, "--summary", "summary.csv")
    assert_same_values(summary, runner.table("summary.csv"))


def test_rows_follow_the_run_numbers_on_any_threads():
    sweeps = [vestrel.sweep(size=10, rings=[1, 2, 3], runs=5, seed=4, jobs=jobs) for jobs in (1, 3, None)]
    assert list(sweeps[0]["run"]) == list(range(1, 16))
    for other in sweeps[1:]:
        pandas.testing.assert_frame_equal(other, sweeps[0])


def test_threads_split_synchronous_rounds_without_changing_the_tables():
    settings = dict(size=[(37, 23), 40], update="sync", edge=[True, False], rings=3, runs=3, seed=11, rounds=12)
    summary, rounds = vestrel.sweep(**settings, threads=1, jobs=1, rounds_table=True)
    for threads, jobs in ((2, 1), (3, 2), (7, None), (None, None)):
        other_summary, other_rounds = vestrel.sweep(**settings, threads=threads, jobs=jobs, rounds_table=True)
        pandas.testing.assert_frame_equal(other_summary, summary)
        pandas.testing.assert_frame_equal(other_rounds, rounds)


def test_stop_on_cycle_ends_runs_in_a_cycle():
    summary = vestrel.sweep(distance="nb", update="sync", size=12, runs=6, seed=3, rounds=200, stop_on_cycle=True)
    cycling = summary[summary["period"] >= 2]
    assert len(cycling) > 0
    assert (cycling["stop"].str.contains("cycle")).all()
    assert (cycling["rounds"] < 200).all()


def test_dtypes_do_not_depend_on_the_grid():
    frames = [
        vestrel.sweep(distance=[2, "nb"], size=12, rings=2, seed=1, rounds_table=True),
        vestrel.sweep(distance=[2, 4], size=12, rings=[2, 3], seed=1, rounds_table=True),
        vestrel.sweep(size=12, rings=5, edge=True, seed=1, shard="1/1", rounds_table=True),
    ]
    for table in range(2):
        for frame in frames[1:]:
            assert frame[table].dtypes.to_dict() == frames[0][table].dtypes.to_dict()
    summary = frames[0][0]
    # Exponents are numbers among the words, as a researcher filters them.
    assert summary["distance"].tolist() == [2, "nb"]
    assert summary[summary.distance == 2]["run"].tolist() == [1]
    assert str(summary["seed"].dtype) == "uint64"
    assert str(summary["cycle_start"].dtype) == "Int64"
    for name in ("run", "rounds", "init1", "final4", "round_limit", "width", "height", "rings", "period"):
        assert str(summary[name].dtype) == "int64", name
    for name in ("stop", "preset", "distance", "edge", "scope", "self", "model", "update"):
        assert str(summary[name].dtype) == "category", name
    # A setting added since the first tables is a column only where the grid sets it, and a number.
    assert "noise" not in summary
    noisy = vestrel.sweep(noise=[0, 0.25], size=12, rings=2, seed=1)
    assert str(noisy["noise"].dtype) == "float64"
    assert noisy[noisy.noise == 0.25]["run"].tolist() == [2]
    # A word the grid lacks is still a category, so a filter on it matches nothing rather than failing.
    assert "nb" in frames[1][0]["distance"].cat.categories
    assert summary["update"].cat.categories.tolist() == ["async", "sync", "random-sequential"]


def test_every_agent_keeps_rings_a_whole_number_and_says_so_in_reach():
    summary = vestrel.sweep(rings=[4, "all"], metric="euclidean", size=(13, 9), edge=True, rounds=2, seed=1)
    assert str(summary["rings"].dtype) == "int64"
    assert summary["rings"].tolist() == [4, 15]  # sqrt(12^2 + 8^2) = 14.4..., rounded up
    assert summary["reach"].tolist() == ["rings", "all"]
    assert summary["metric"].tolist() == ["euclidean", "euclidean"]
    assert str(summary["reach"].dtype) == "category"
    assert "metric" not in vestrel.sweep(size=12, rings=2, rounds=1, seed=1)
    with pytest.raises(ValueError, match="^rings: 'everyone' is not a whole number from 1 to 2147483647, nor all"):
        vestrel.sweep(rings="everyone", size=12, seed=1)
    with pytest.raises(ValueError, match="--metric: 'chebyshev' is not one of manhattan|euclidean"):
        vestrel.run(metric="chebyshev", seed=1)


def test_a_run_that_never_repeats_has_no_cycle_start():
    summary = vestrel.sweep(size=12, rings=2, rounds=1, seed=1)
    assert summary["period"].tolist() == [0]
    assert summary["cycle_start"].isna().all()


def test_final_lattices_follow_the_rows():
    settings = dict(shares=["0.5:0.5", "0.7:0.3"], distance=[1.5, 3], size=(14, 9), rings=3, seed=31)
    summary, finals = vestrel.sweep(**settings, runs=2, finals=True)
    assert len(finals) == len(summary) == 8
    for row, final in zip(summary.itertuples(), finals):
        alone = vestrel.run(shares=row.shares, distance=row.distance, size=(14, 9), rings=3, seed=int(row.seed))
        numpy.testing.assert_array_equal(final, alone.final)
    summary_again, rounds, finals_again = vestrel.sweep(**settings, runs=2, rounds_table=True, finals=True, jobs=1)
    pandas.testing.assert_frame_equal(summary_again, summary)
    assert set(rounds["run"]) == set(summary["run"])
    for a, b in zip(finals, finals_again):
        numpy.testing.assert_array_equal(a, b)


def test_a_long_cycle_summarised_alone_is_summarised_as_with_every_round():
    # Flips between two lattices from round 31 to its limit; a summary alone keeps two rounds of it.
    settings = dict(distance="nb", update="sync", self=False, size=12, seed=13533569779756780299, rounds=5000)
    alone = vestrel.sweep(**settings)
    summary, rounds = vestrel.sweep(**settings, rounds_table=True)
    pandas.testing.assert_frame_equal(alone, summary)
    assert len(rounds) == 5001
    assert (alone["period"][0], alone["cycle_start"][0], alone["settled"][0]) == (2, 31, 5000)


def test_a_summary_with_observables_alone_is_the_one_that_observed_every_round():
    # Without a rounds table no round but the last is observed: its summary is the same.
    settings = dict(distance="nb", update="sync", self=False, size=12, seed=13533569779756780299, rounds=500)
    alone = vestrel.sweep(**settings, observables=True)
    summary, rounds = vestrel.sweep(**settings, observables=True, rounds_table=True)
    pandas.testing.assert_frame_equal(alone, summary)
    assert len(rounds) == 501 and rounds["clusters"].notna().all()


def test_progress_reaches_every_run(capsys):
    calls = []
    vestrel.sweep(size=12, rings=2, runs=7, seed=1, progress=lambda done, total: calls.append((done, total)))
    assert calls and calls[-1] == (7, 7)
    assert [done for done, _ in calls] == sorted({done for done, _ in calls})
    vestrel.sweep(size=12, rings=2, runs=3, seed=1, progress=True)
    bar = capsys.readouterr().err
    assert re.search(r"runs 3/3 \[" + "#" * 30 + r"\] 100%(, [0-9.e+]+ runs/s, 0:00 left)?\n$", bar), bar
    vestrel.sweep(size=12, rings=2, runs=3, seed=1, progress=False)
    vestrel.sweep(size=12, rings=2, runs=3, seed=1)  # not a terminal here: no bar
    assert capsys.readouterr().err == ""


def test_the_bar_shows_the_rate_and_the_time_left():
    stream = io.StringIO()
    bar = Bar(4, stream, clock=iter([10.0, 12.0, 16.0, 10810.0]).__next__)
    bar.show(1)  # 1 run in 2 s: 3 more in 6 s
    bar.show(2)  # 2 in 6 s
    assert stream.getvalue().split("\r")[1:] == [
        "runs 1/4 [" + "#" * 7 + "." * 23 + "]  25%, 0.5 runs/s, 0:06 left",
        "runs 2/4 [" + "#" * 15 + "." * 15 + "]  50%, 0.333 runs/s, 0:06 left",
    ]
    bar.show(3)  # 3 in 3 hours: one more in an hour
    assert stream.getvalue().endswith("]  75%, 0.000278 runs/s, 1:00:00 left")


def test_many_opinions_give_their_populations_as_a_long_table(runner):
    # Twelve opinions from a start of the number form, asynchronous and synchronous.
    start = pattern(18, 24, 12)
    shares = ":".join(["1"] * 12)
    vestrel.write_lattice(runner.path("start.txt"), start)
    summary, rounds, populations = vestrel.sweep(
        init=start, shares=shares, update=["async", "sync"], rings=5, runs=2, seed=6, rounds_table=True, populations=True
    )
    runner("--init", "start.txt", "--shares", shares, "--update", "async,sync", "--rings", 5, "--runs", 2, "--seed", 6,
           "--summary", "summary.csv", "--csv", "rounds.csv", "--populations", "populations.csv")
    assert_same_values(summary, runner.table("summary.csv"))
    assert_same_values(rounds, runner.table("rounds.csv"))
    assert_same_values(populations, runner.table("populations.csv"))
    assert list(populations.columns) == ["run", "round", "opinion", "count"]
    assert all(populations[column].dtype == "int64" for column in populations.columns)
    assert list(summary.columns)[-1] == "surviving"
    finals = populations[populations["round"] == populations.groupby("run")["round"].transform("max")]
    assert list(summary["surviving"]) == list(finals[finals["count"] > 0].groupby("run").size())
    # A run of them, its populations every opinion's, as the long table has them.
    run = vestrel.run(init=start, shares=shares, rings=5, seed=int(summary["seed"][0]))
    assert run.populations.shape == (run.rounds + 1, 12)
    first = populations[populations["run"] == 1]
    numpy.testing.assert_array_equal(run.populations.ravel(), first["count"])


def test_few_opinions_have_no_surviving_column_and_an_empty_long_table_without_runs():
    summary = vestrel.sweep(preset="4:4:1:1", size=12, rings=2, seed=1)
    assert "surviving" not in summary.columns
    _, populations = vestrel.sweep(size=12, rings=2, seed=1, shard="1/2", populations=True)
    assert list(populations.columns) == ["run", "round", "opinion", "count"] and len(populations) == 0


def test_clusters_by_opinion_end_the_summary_as_the_runners(runner):
    summary = vestrel.sweep(preset=["6:4", "4:3:3"], edge=["on", "off"], size=24, rings=4, runs=2, rounds=5, seed=3,
                            clusters_by_opinion=True)
    runner("--preset", "6:4,4:3:3", "--edge", "on,off", "--size", 24, "--rings", 4, "--runs", 2, "--rounds", 5,
           "--seed", 3, "--clusters-by-opinion", "--summary", "summary.csv")
    assert_same_values(summary, runner.table("summary.csv"))
    assert list(summary.columns)[-9:] == [f"{name}{k}" for name in ("clusters", "largest_cluster", "mean_cluster")
                                          for k in (1, 2, 3)]
    assert (summary[["clusters1", "clusters2", "clusters3"]].sum(axis=1) == summary["clusters"]).all()
