"""Time averages (measure_from): their typed columns, a run's measures, and
vestrel.aggregate's means and standard errors by grid point."""

import math

import numpy
import pandas
import pytest

import vestrel

# A noisy sweep whose runs all reach their first measured round, and one
# without noise whose runs stop before it.
NOISY = dict(noise=[0.1, 0.3], size=12, rings=2, runs=4, seed=3, rounds=40, measure_from=10, progress=False)


def test_time_averages_are_typed_columns_whatever_the_grid():
    for settings in (NOISY, dict(NOISY, noise=0, preset=["6:4", "4:4:1:1"], measure_from=1000)):
        summary, rounds = vestrel.sweep(**settings, rounds_table=True)
        averages = list(summary.columns[summary.columns.get_loc("measured_rounds") :])
        assert summary.dtypes["measured_rounds"] == "int64"
        assert all(summary.dtypes[name] == "float64" for name in averages[1:])
        assert list(rounds.columns[-2:]) == ["m", "surviving"]
        assert rounds.dtypes["m"] == "float64" and rounds.dtypes["surviving"] == "int64"
    # Past every run's end: no round measured, every average NaN.
    assert (summary.measured_rounds == 0).all()
    assert summary[averages[1:]].isna().all().all()
    assert averages[-4:] == ["share1_mean", "share2_mean", "share3_mean", "share4_mean"]


def test_the_averages_are_the_rounds_tables_means():
    summary, rounds = vestrel.sweep(**NOISY, rounds_table=True)
    for _, row in summary.iterrows():
        measured = rounds[(rounds.run == row.run) & (rounds["round"] >= NOISY["measure_from"])]
        assert row.measured_rounds == len(measured) == row.rounds - NOISY["measure_from"] + 1
        m = measured.m.to_numpy()
        assert row.m_mean == pytest.approx(m.mean(), rel=1e-12)
        assert row.chi == pytest.approx(144 * m.var(), rel=1e-9, abs=1e-12)
        assert row.binder == pytest.approx(1 - (m**4).mean() / (3 * (m**2).mean() ** 2), rel=1e-12)
        assert row.surviving_mean == pytest.approx(measured.surviving.mean(), rel=1e-12)


def test_a_runs_measures_are_its_sweep_row():
    settings = dict(noise=0.05, size=12, rings=2, rounds=30, seed=8)
    measures = vestrel.run(**settings, measure_from=5).measures
    row = vestrel.sweep(**settings, measure_from=5, progress=False).iloc[0]
    assert list(measures) == list(row.index[row.index.get_loc("measured_rounds") :])
    assert isinstance(measures["measured_rounds"], int) and measures["measured_rounds"] == 26
    assert all(measures[name] == row[name] for name in measures)
    assert vestrel.run(**settings).measures is None


def test_aggregate_gives_each_points_mean_and_standard_error():
    summary = vestrel.sweep(**NOISY)
    table = vestrel.aggregate(summary)
    assert list(table.noise) == [0.1, 0.3]
    assert list(table.runs) == [4, 4] and list(table.measured_runs) == [4, 4]
    for _, point in table.iterrows():
        runs = summary[summary.noise == point.noise]
        for name in ("m_mean", "chi", "binder", "share2_mean", "clusters_mean"):
            values = runs[name].to_numpy()
            assert point[name] == pytest.approx(values.mean(), rel=1e-12)
            assert point[name + "_sem"] == pytest.approx(values.std(ddof=1) / math.sqrt(len(values)), rel=1e-9)
    assert table.dtypes["chi_sem"] == "float64" and table.dtypes["runs"] == "int64"


def test_aggregate_leaves_out_runs_without_a_measured_round():
    summary = vestrel.sweep(**dict(NOISY, runs=3, noise=0.05))
    # One run measured nothing, one alone is left: its point has a mean and no error.
    summary.loc[0, "measured_rounds"] = 0
    summary.loc[0, summary.columns[summary.columns.get_loc("m_mean") :]] = numpy.nan
    summary.loc[1, "noise"] = 0.5
    table = vestrel.aggregate(summary)
    assert list(table.runs) == [2, 1] and list(table.measured_runs) == [1, 1]
    assert table.chi[0] == summary.chi[2] and math.isnan(table.chi_sem[0])


def test_aggregate_reads_the_runners_summary(runner):
    flags = ["--noise", "0.1,0.3", "--size", "12", "--rings", "2", "--runs", "4", "--seed", "3", "--rounds", "40"]
    runner(*flags, "--measure-from", "10", "--summary", "s.csv")
    # The points' settings are categoricals in a sweep's summary, text or numbers in the CSV's.
    swept = vestrel.aggregate(vestrel.sweep(**NOISY))
    read = vestrel.aggregate(runner.table("s.csv"))
    assert list(read.noise) == list(swept.noise)
    pandas.testing.assert_frame_equal(read.loc[:, "runs":], swept.loc[:, "runs":])


def test_aggregate_needs_time_averages():
    with pytest.raises(ValueError, match="measure_from"):
        vestrel.aggregate(vestrel.sweep(size=10, rings=2, seed=1, progress=False))
