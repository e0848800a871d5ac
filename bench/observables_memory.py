"""Prints the peak memory of a long cycling run played from Python with
its spatial observables asked for, and without, each in a process of its
own: vestrel.sweep(observables=True) with the summary alone (no rounds
table), which needs the final lattice's observables only, and
vestrel.run(observables=True), whose Run keeps every round's.

    PYTHONPATH=build/python python3 bench/observables_memory.py [ROUNDS]

The run is bench/long_run_memory.sh's: a synchronous nearest-neighbour run
on 12 x 12 without self influence that flips between two lattices from
round 31 until its limit, ROUNDS (3,000,000 by default).
"""

import subprocess
import sys
import time

CALLS = {
    "sweep, summary only": "vestrel.sweep(**RUN)",
    "sweep, summary only, observables": "vestrel.sweep(**RUN, observables=True)",
    "run, observables": "vestrel.run(**RUN, observables=True)",
}


def measure(call, rounds):
    code = (
        "import resource, vestrel\n"
        f"RUN = dict(seed=13533569779756780299, distance='nb', update='sync', self=False, size=12, rounds={rounds})\n"
        f"{call}\n"
        "print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)\n"
    )
    start = time.perf_counter()
    out = subprocess.run([sys.executable, "-c", code], check=True, capture_output=True, text=True).stdout
    return int(out.split()[-1]) / 1024, time.perf_counter() - start


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3_000_000
    print(f"{'call':<38} {'peak MiB':>10} {'seconds':>8}")
    for name, call in CALLS.items():
        mib, seconds = measure(call, rounds)
        print(f"{name:<38} {mib:>10.1f} {seconds:>8.1f}", flush=True)


if __name__ == "__main__":
    main()
