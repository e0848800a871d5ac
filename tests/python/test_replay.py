"""A summary row played again: vestrel.replay, and Run.settings."""

import numpy
import pandas
import pytest

import vestrel

# Sweeps whose summaries have optional columns, at their defaults and away
# from them, many opinions, an opinion an agent, time averages and runs that
# end on a cycle.
SWEEPS = [
    dict(preset=["6:4", "4:3:3"], distance=[2, "nb"], size=(16, 12), rings=5),
    dict(noise=[0, 0.05], shares=[(1, 1, 1, 1, 1), (6, 4)], field=["1:0", "2:0.5"], strengths=["equal", "uniform"],
         size=14, rings=4, rounds=25, measure_from=5),
    dict(temperature=[0, 0.5], law=["power", "one-plus"], distance=2, size=12, scope="narrow", edge=True, rounds=15),
    dict(distance="nb", update="sync", size=10, stop_on_cycle=True, runs=3, seed=1),
    dict(start="distinct", ratchet=["off", "on"], temperature=0.4, size=(12, 9), rings=3, rounds=20),
]

# What a replayed run gives of the summary's columns.
def summary_values(run):
    return (run.seed, run.rounds, run.stop, run.settled, run.period)


@pytest.mark.parametrize("settings", SWEEPS)
def test_every_row_of_a_sweep_replays_to_its_values(runner, settings):
    settings = {"runs": 2, "seed": 5, **settings}
    summary = vestrel.sweep(**settings, progress=False)
    # The runner's summary of the same sweep, as pandas reads it.
    flags = []
    for name, value in settings.items():
        flag = "--" + name.replace("_", "-")
        if value is True:
            flags.append(flag)
        elif isinstance(value, list):
            flags += [flag, ",".join(":".join(map(str, v)) if isinstance(v, tuple) else str(v) for v in value)]
        else:
            flags += [flag, "x".join(map(str, value)) if isinstance(value, tuple) else str(value)]
    runner(*flags, "--quiet", "--summary", "summary.csv")
    written = pandas.read_csv(runner.path("summary.csv"), keep_default_na=False, na_values=[""])
    if "stop_on_cycle" in settings:
        assert (summary["stop"] == "cycle").any()
    for rows in (summary, written):
        for i in range(len(rows)):
            row = rows.iloc[i]
            run = vestrel.replay(row)
            assert summary_values(run) == (row["seed"], row["rounds"], row["stop"], row["settled"], row["period"])
            final = [row[f"final{k}"] for k in range(1, 5)]
            assert list(run.populations[-1][:4]) + [0] * (4 - min(4, run.populations.shape[1])) == final
            if "measured_rounds" in rows.columns:
                assert run.measures["measured_rounds"] == row["measured_rounds"]
                assert numpy.allclose(run.measures["chi"], row["chi"], rtol=0, atol=1e-15, equal_nan=True)
            # The settings it played play it again.
            again = vestrel.run(**run.settings)
            assert numpy.array_equal(again.final, run.final) and again.stop == run.stop


def test_replay_takes_a_dict_and_gives_what_run_gives():
    summary = vestrel.sweep(size=12, rings=2, runs=3, seed=2, progress=False)
    row = summary.iloc[2].to_dict()
    replayed = vestrel.replay(row)
    played = vestrel.run(seed=int(row["seed"]), size=12, rings=2)
    assert replayed.log == played.log
    assert numpy.array_equal(replayed.initial, played.initial) and numpy.array_equal(replayed.final, played.final)
    assert numpy.array_equal(replayed.map_image(), played.map_image())


BAD_ROWS = [
    (lambda row: {**row, "orbit": "euclid"}, "row: column 'orbit' is not one a summary of this version has"),
    (lambda row: {k: v for k, v in row.items() if k != "seed"}, "row: not a summary row: it has no column 'seed'"),
    (lambda row: {**row, "distance": "far"}, "row: distance: 'far' is neither nb nor an exponent"),
    (lambda row: {**row, "seed": float(row["seed"])}, "seed: "),
]


@pytest.mark.parametrize("change, message", BAD_ROWS)
def test_bad_rows_are_refused(change, message):
    row = vestrel.sweep(size=12, rings=2, runs=2, seed=2, progress=False).iloc[0].to_dict()
    with pytest.raises(ValueError) as refused:
        vestrel.replay(change(row))
    assert str(refused.value).startswith(message), str(refused.value)


def test_a_single_run_takes_its_shares_as_any_sequence():
    by_tuple = vestrel.run(shares=(0.7, 0.3), size=12, rings=2, seed=3)
    for shares in ([0.7, 0.3], numpy.array([0.7, 0.3])):
        assert numpy.array_equal(vestrel.run(shares=shares, size=12, rings=2, seed=3).final, by_tuple.final)
    # A list of tuples is a list of shares, in a sweep as in a run of one of them.
    assert len(vestrel.sweep(shares=[(7, 3), (1, 1)], size=12, rings=2, seed=3, progress=False)) == 2
    assert vestrel.run(shares=[(7, 3)], size=12, rings=2, seed=3).settings["shares"] == (0.7, 0.3)


def test_the_namespace_holds_only_its_own_names():
    own = {name for name in dir(vestrel) if not name.startswith("_")}
    modules = {name for name in own if getattr(vestrel, name).__class__.__name__ == "module"}
    assert own - modules == set(vestrel.__all__)
    assert all(getattr(vestrel, name).__name__.startswith("vestrel.") for name in modules)


# Settings that leave the start lattice alone: a run draws it first.
SAME_START = [dict(distance=2), dict(distance="nb"), dict(model="fraction"), dict(update="sync"),
              dict(update="random-sequential"), dict(noise=0.1), dict(temperature=1), dict(law="one-plus"),
              dict(strengths="uniform"), dict(field="1:0.5"), dict(edge=True), dict(rings=2)]


@pytest.mark.parametrize("settings", SAME_START)
def test_the_same_seed_gives_the_same_start(settings):
    start = vestrel.run(seed=7, size=20, rings=3, rounds=1).initial
    played = vestrel.run(**{"seed": 7, "size": 20, "rings": 3, "rounds": 1, **settings})
    assert numpy.array_equal(played.initial, start)


def test_paired_replicates_start_alike_at_every_point():
    summary = vestrel.sweep(distance=[2, "nb"], model=["accumulative", "fraction"], size=16, rings=3, runs=3, seed=4,
                            paired=True, rounds=1, progress=False)
    starts = summary.groupby((summary["run"] - 1) % 3)[[f"init{k}" for k in (1, 2)]].nunique()
    assert (starts == 1).all().all()


def test_the_summary_derives_final_shares_and_consensus():
    # Nearest neighbours on a small torus reach consensus in some runs, not all; five opinions tell it by surviving.
    seen = set()
    for shares in ((6, 4), (1, 1, 1, 1, 1)):
        summary = vestrel.sweep(shares=[shares], distance=[2, 4], size=8, rings=2, runs=6, seed=3, progress=False)
        at = list(summary.columns).index("final4")
        assert list(summary.columns[at + 1 : at + 6]) == [f"final_share{k}" for k in range(1, 5)] + ["consensus"]
        agents = summary["width"] * summary["height"]
        for k in range(1, 5):
            assert (summary[f"final_share{k}"] == summary[f"final{k}"] / agents).all()
        for i, run in enumerate(vestrel.replay(summary.iloc[i]) for i in range(len(summary))):
            assert summary["consensus"][i] == (numpy.count_nonzero(run.populations[-1]) == 1)
        assert summary["consensus"].dtype == bool
        seen |= set(summary["consensus"])
    assert seen == {True, False}
