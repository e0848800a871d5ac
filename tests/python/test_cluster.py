"""A sweep on a Dask cluster of two worker processes is the local sweep."""

import subprocess
import sys

import numpy
import pandas
import pytest

import vestrel
from conftest import assert_same_values, pattern

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client


@pytest.mark.parametrize(
    "settings",
    [
        dict(size=[16, (20, 12)], rings=[2, 5], runs=3, seed=21, rounds=40),
        dict(init=pattern(10, 15, 3), preset="4:3:3", distance=["nb", 3], rings=4, runs=2, seed=22),
        dict(shares=["0.5:0.5", "0.55:0.45", "0.6:0.4", "0.65:0.35"], distance=[0.5, 1.5], size=14, rings=3, runs=5, seed=23, observables=True),
    ],
)
def test_a_cluster_sweep_is_the_local_one(client, settings):
    calls = []
    on_cluster = vestrel.sweep(**settings, client=client, rounds_table=True, finals=True, progress=lambda *p: calls.append(p))
    local = vestrel.sweep(**settings, rounds_table=True, finals=True)
    for cluster_frame, local_frame in zip(on_cluster[:2], local[:2]):
        pandas.testing.assert_frame_equal(cluster_frame, local_frame)
    assert len(on_cluster[2]) == len(local[2]) == len(local[0])
    for cluster_final, local_final in zip(on_cluster[2], local[2]):
        numpy.testing.assert_array_equal(cluster_final, local_final)
    total = len(local[0])
    assert calls[-1] == (total, total)
    # The runs were played by both workers, not here.
    assert set(client.run(lambda: "vestrel" in sys.modules).values()) == {True}


def test_a_sweep_without_a_seed_keeps_the_one_it_took(client, runner):
    on_cluster = vestrel.sweep(size=12, rings=[1, 2], runs=3, client=client)
    runner("--size", 12, "--rings", "1,2", "--runs", 3, "--seed", on_cluster.attrs["seed"], "--summary", "summary.csv")
    assert_same_values(on_cluster, runner.table("summary.csv"))


# Ctrl-C once the cluster's one worker thread plays an endless task of the
# sweep; then a small sweep on the same cluster, which the endless tasks,
# the one playing or those still to play, would keep waiting for ever.
INTERRUPTED_ON_CLUSTER = """
import os, signal, threading, time
import distributed, numpy, vestrel

ENDLESS = dict(init=numpy.indices((8, 8)).sum(axis=0) % 2 + 1, distance="nb", update="sync", rounds=2**31 - 1, seed=1)

def interrupt_once_playing(client):
    while not any(client.run(lambda dask_worker: dask_worker.state.executing_count).values()):
        time.sleep(0.1)
    os.kill(os.getpid(), signal.SIGINT)

if __name__ == "__main__":
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            threading.Thread(target=interrupt_once_playing, args=(client,), daemon=True).start()
            try:
                vestrel.sweep(**ENDLESS, runs=4, client=client, progress=False)
            except KeyboardInterrupt as interrupt:
                kept = interrupt  # as a notebook keeps it, and with it the sweep's futures
                print("interrupted")
            print(len(vestrel.sweep(size=12, rings=1, runs=2, seed=1, client=client, progress=False)))
"""


def test_ctrl_c_stops_the_tasks_of_a_cluster_sweep(tmp_path):
    script = tmp_path / "interrupted.py"
    script.write_text(INTERRUPTED_ON_CLUSTER)
    # The timeout only keeps a task that plays on from holding up the suite.
    done = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=180, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "interrupted\n2\n"
