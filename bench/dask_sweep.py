"""Prints how long a sweep of many short runs takes on two of this
process's threads and as tasks on a two-worker local Dask cluster, each
worker one thread and each task one job, so that both use two threads.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_sweep.py [runs] [repetitions]

The two take turns, five times each by default, and the medians are
printed, after the machine's cores, the draw path and the load. Run it on
two cores (taskset -c 0,1) to give both the same two.
"""

import os
import statistics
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
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    threaded, on_cluster = [], []
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            timed(runs=2, client=client, **ONE_THREAD)  # the workers import the module once
            for _ in range(repetitions):
                seconds, local = timed(runs=runs, jobs=2, threads=1)
                threaded.append(seconds)
                seconds, remote = timed(runs=runs, client=client, **ONE_THREAD)
                on_cluster.append(seconds)
                assert remote.equals(local)
    ratio = statistics.median(on_cluster) / statistics.median(threaded)
    print(f"{runs} runs of {SETTINGS}, medians of {repetitions}: threads (2 jobs) {statistics.median(threaded):.3f} s, "
          f"Dask (2 workers, 1 thread a task) {statistics.median(on_cluster):.3f} s, ratio {ratio:.2f} (bound 1.5)")

if __name__ == "__main__":
    main()
