"""Prints how long Ctrl-C takes to end the module's calls: from the SIGINT,
sent `after` seconds into the call, to the KeyboardInterrupt. Also how long
a small Dask sweep takes after Ctrl-C ended a sweep on the same cluster
(which waits for any task that played on).

    PYTHONPATH=build/python python3 bench/ctrl_c_delay.py [after]
"""

import os
import signal
import sys
import tempfile
import threading
import time

import numpy

import vestrel

ENDLESS = dict(init=numpy.indices((8, 8)).sum(axis=0) % 2 + 1, distance="nb", update="sync", rounds=2**31 - 1, seed=1)


def interrupted(call, after):
    """Seconds from SIGINT, `after` seconds into `call`, to its KeyboardInterrupt."""
    sent = []

    def interrupt():
        time.sleep(after)
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    threading.Thread(target=interrupt, daemon=True).start()
    try:
        call()
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    raise AssertionError("the call ended before Ctrl-C")


def on_dask(after):
    import distributed

    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            delay = interrupted(lambda: vestrel.sweep(**ENDLESS, runs=4, client=client, progress=False), after)
            start = time.perf_counter()
            vestrel.sweep(size=12, rings=1, runs=2, seed=1, client=client, progress=False)
            return delay, time.perf_counter() - start


def main():
    after = float(sys.argv[1]) if len(sys.argv) > 1 else 1.0
    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "lattice")
        os.mkfifo(fifo)
        calls = {
            "run(size=4096)": lambda: vestrel.run(size=4096, seed=1),
            "sweep of endless runs": lambda: vestrel.sweep(**ENDLESS, runs=4, jobs=2, progress=False),
            "read_lattice(FIFO, no writer)": lambda: vestrel.read_lattice(fifo),
            "write_lattice(FIFO, no reader)": lambda: vestrel.write_lattice(fifo, numpy.ones((2, 2), dtype=int)),
        }
        for name, call in calls.items():
            print(f"{name}: Ctrl-C after {after} s ended it in {interrupted(call, after):.3f} s", flush=True)
    delay, next_sweep = on_dask(after)
    print(f"Dask sweep: Ctrl-C ended it in {delay:.3f} s, and the next small sweep took {next_sweep:.3f} s")


if __name__ == "__main__":
    main()
