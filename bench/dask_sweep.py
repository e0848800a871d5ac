"""Prints how long a sweep of many short runs takes on this process's
threads and as tasks on a two-worker local Dask cluster, in the same run.

    PYTHONPATH=build/python python3 bench/dask_sweep.py [runs]
"""

import sys
import time

import distributed

import vestrel

SETTINGS = dict(size=20, rings=4, seed=1)


def timed(**options):
    start = time.perf_counter()
    summary = vestrel.sweep(**SETTINGS, progress=False, **options)
    return time.perf_counter() - start, summary


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    threaded, local = timed(runs=runs, jobs=2)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            timed(runs=2, client=client)  # the workers import the module once
            on_cluster, remote = timed(runs=runs, client=client)
    assert remote.equals(local)
    print(f"{runs} runs of {SETTINGS}: threads (2 jobs) {threaded:.2f} s, Dask (2 workers) {on_cluster:.2f} s, "
          f"ratio {on_cluster / threaded:.2f}")


if __name__ == "__main__":
    main()
