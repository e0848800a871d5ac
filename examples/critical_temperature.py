#!/usr/bin/env python3
"""Critical temperature: where the lattice stops ordering as the social
temperature rises, for K opinions of equal shares. Plays one seeded sweep
over K and the temperature on every core, averages each run's rounds after
a burn-in (measure_from), and plots the order parameter <m> (the largest
opinion's share), its susceptibility chi and the Binder cumulant against
the temperature, one curve per K with the standard errors over the runs,
as a PNG picture. Prints the temperature of chi's peak for each K.

    PYTHONPATH=build/python /usr/bin/python3 examples/critical_temperature.py --runs 10

The defaults, 30 x 30 with 14 rings and a burn-in of 3000 rounds, let
nearly every run order before its rounds are averaged: on 50 x 50 with 24
rings and 1500 rounds of burn-in, some runs still held two domains, and
their merging while measured showed in chi as false peaks below the
transition.
"""

import argparse

from matplotlib.figure import Figure

import vestrel

TEMPERATURES = ",".join(f"{1.3 + 0.05 * step:.2f}" for step in range(27))  # 1.30 to 2.60


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--opinions", default="2,3,4,5", help="opinion counts K, comma-separated (default %(default)s)")
    parser.add_argument("--temperatures", default=TEMPERATURES, help="temperatures, comma-separated (default 1.30 to 2.60 in steps of 0.05)")
    parser.add_argument("--runs", type=int, default=10, help="runs per K and temperature (default %(default)s)")
    parser.add_argument("--rounds", type=int, default=6000, help="rounds of each run (default %(default)s)")
    parser.add_argument("--measure-from", type=int, default=3000, help="the first round averaged, after the burn-in (default %(default)s)")
    parser.add_argument("--size", type=int, default=30, help="lattice side (default %(default)s)")
    parser.add_argument("--rings", type=int, default=14, help="neighbourhood rings; a torus needs a side above twice this (default %(default)s)")
    parser.add_argument("--seed", type=int, default=1, help="base seed of the sweep (default %(default)s)")
    parser.add_argument("--jobs", type=int, default=None, help="threads playing the runs (default one per processor)")
    parser.add_argument("--output", default="critical_temperature.png", help="the picture to write (default %(default)s)")
    args = parser.parse_args()
    try:
        args.temperatures = [float(t) for t in args.temperatures.split(",")]
    except ValueError as error:
        parser.error(f"--temperatures: {error}")
    # Only above temperature 0 does every run play to its round limit, and so have rounds to average.
    if not all(t > 0 for t in args.temperatures):
        parser.error("--temperatures: every temperature must be above 0, so that each run has rounds to average")
    if not 1 <= args.measure_from <= args.rounds:
        parser.error(f"--measure-from: {args.measure_from} is not a round from 1 to --rounds ({args.rounds})")
    return args


def main():
    args = arguments()
    counts = [int(k) for k in args.opinions.split(",")]
    summary = vestrel.sweep(
        shares=[(1,) * k for k in counts],
        temperature=args.temperatures,
        size=args.size,
        rings=args.rings,
        rounds=args.rounds,
        runs=args.runs,
        seed=args.seed,
        measure_from=args.measure_from,
        jobs=args.jobs,
    )
    points = vestrel.aggregate(summary)
    points["opinions"] = points["shares"].astype(str).str.count(":") + 1

    figure = Figure(figsize=(12, 3.5))
    panels = figure.subplots(1, 3)
    measures = (("m_mean", "<m>, the largest share"), ("chi", "chi = N (<m²> - <m>²)"), ("binder", "Binder U = 1 - <m⁴> / (3 <m²>²)"))
    for k in counts:
        curve = points[points["opinions"] == k].sort_values("temperature")
        for axes, (name, label) in zip(panels, measures):
            axes.errorbar(curve["temperature"], curve[name], yerr=curve[f"{name}_sem"], marker="o", markersize=3, capsize=2, label=f"K = {k}")
            axes.set_ylabel(label)
        peak = curve.loc[curve["chi"].idxmax()]
        print(f"K = {k}: chi peaks at T = {peak['temperature']:.2f} (chi = {peak['chi']:.3f} ± {peak['chi_sem']:.3f})")
    for axes in panels:
        axes.set_xlabel("temperature T")
    panels[0].legend()
    figure.suptitle(
        f"{args.size} x {args.size}, {args.rings} rings, rounds {args.measure_from} to {args.rounds} averaged, "
        f"{args.runs} runs a point, base seed {args.seed}, vestrel {vestrel.__version__}",
        fontsize="small",
    )
    figure.tight_layout()
    figure.savefig(args.output, dpi=100)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
