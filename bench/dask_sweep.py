"""Prints how long a sweep of many short runs takes on two of this
process's threads and as tasks on a two-worker local Dask cluster, each
worker one thread and each task one job, so that both use two threads.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_sweep.py [runs]

Prints the machine's cores, the draw path and the load first. Run it on two
cores (taskset -c 0,1) to give both the same two.
"""

import os
import sys
import time

import distributed

import vestrel
from vestrel import _vestrel

SETTINGS = dict(size=20, rings=4, seed=1)
# One run at a time in each task, each round on one thread: a worker's
# thread is the task's only one.
ONE_THREAD = dict(jobs=1, threads=1)


def timed(**options):
    start = time.perf_counter()
    summary = vestrel.sweep(**SETTINGS, progress=False, **options)
    return time.perf_counter() - start, summary


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    usable = len(os.sched_getaffinity(0))
    print(f"cores {os.cpu_count()} ({usable} usable), draw path {_vestrel.draw_path()}, "
          f"load {' '.join('%.2f' % x for x in os.getloadavg())}")
    threaded, local = timed(runs=runs, jobs=2, threads=1)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            timed(runs=2, client=client, **ONE_THREAD)  # the workers import the module once
            on_cluster, remote = timed(runs=runs, client=client, **ONE_THREAD)
    assert remote.equals(local)
    print(f"{runs} runs of {SETTINGS}: threads (2 jobs) {threaded:.2f} s, Dask (2 workers, 1 thread a task) "
          f"{on_cluster:.2f} s, ratio {on_cluster / threaded:.2f} (bound 1.5)")


if __name__ == "__main__":
    main()
