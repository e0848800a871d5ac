"""Times a default synchronous round the way scipy would play it: each
opinion's indicator convolved circularly with the ring-weight kernel
(rfft2), every agent taking the opinion of the largest sum (ties, which a
default start never holds, are left to argmax).

    /usr/bin/python3 bench/scipy_sync_round.py SIDE WORKERS [ROUNDS]

Prints the median and best milliseconds a round over ROUNDS rounds (5) of a
fresh 6:4 start, after one untimed round (the arrays' first pages), on
WORKERS threads of scipy.fft.
"""

import statistics
import sys
import time

import numpy as np
import scipy.fft

RINGS, EXPONENT, SELF_DISTANCE = 24, 4.0, 0.84


def kernel(side):
    """The weights of every offset within the rings, wrapped onto the torus."""
    weights = np.zeros((side, side))
    for dx in range(-RINGS, RINGS + 1):
        for dy in range(-(RINGS - abs(dx)), RINGS - abs(dx) + 1):
            distance = abs(dx) + abs(dy)
            weights[dx % side, dy % side] += SELF_DISTANCE ** -EXPONENT if distance == 0 else distance ** -EXPONENT
    return weights


def main():
    side, workers = int(sys.argv[1]), int(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    weights = scipy.fft.rfft2(kernel(side), workers=workers)
    rng = np.random.default_rng(1)
    lattice = np.where(rng.random((side, side)) < 0.6, 1, 2).astype(np.uint8)
    times = []
    for _ in range(rounds + 1):
        start = time.perf_counter()
        sums = [scipy.fft.irfft2(scipy.fft.rfft2(lattice == k, workers=workers) * weights, s=lattice.shape,
                                 workers=workers) for k in (1, 2)]
        lattice = (np.argmax(np.stack(sums), axis=0) + 1).astype(np.uint8)
        times.append(1000 * (time.perf_counter() - start))
    print(f"{statistics.median(times[1:]):.2f} {min(times[1:]):.2f}")


if __name__ == "__main__":
    main()
