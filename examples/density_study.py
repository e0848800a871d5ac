#!/usr/bin/env python3
"""Density study: how the initial share of the majority decides the final
minority's share and the round the lattice settles in (the last round in
which an agent changed). Plays a seeded sweep over the initial shares,
prints the means and standard deviations per share, and saves both
against the initial share, with error bars, as a PNG picture.

    PYTHONPATH=build/python /usr/bin/python3 examples/density_study.py --majority 50,55,60,65 --runs 20
"""

import argparse

from matplotlib.figure import Figure

import vestrel


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--majority", default="50,55,60,65,70", help="initial shares of opinion 1 in percent, comma-separated (default %(default)s)")
    parser.add_argument("--runs", type=int, default=20, help="runs per share (default %(default)s)")
    parser.add_argument("--size", type=int, default=50, help="lattice side (default %(default)s)")
    parser.add_argument("--rings", type=int, default=9, help="neighbourhood rings; a torus needs a side above twice this (default %(default)s)")
    parser.add_argument("--distance", default="2", help="distance exponent, or nb (default %(default)s)")
    parser.add_argument("--seed", type=int, default=1, help="base seed of the sweep (default %(default)s)")
    parser.add_argument("--output", default="density_study.png", help="the picture to write (default %(default)s)")
    return parser.parse_args()


def main():
    args = arguments()
    percents = [int(p) for p in args.majority.split(",")]
    summary = vestrel.sweep(
        shares=[(p, 100 - p) for p in percents],
        size=args.size,
        rings=args.rings,
        distance=args.distance,
        runs=args.runs,
        seed=args.seed,
    )
    summary["majority"] = [float(text.split(":")[0]) for text in summary["shares"]]
    summary["minority"] = summary["final2"] / (summary["width"] * summary["height"])
    summary["consensus"] = summary["stop"].str.contains("consensus")
    by_share = summary.groupby("majority").agg(
        minority=("minority", "mean"),
        minority_sd=("minority", "std"),
        settled=("settled", "mean"),
        settled_sd=("settled", "std"),
        consensus=("consensus", "sum"),
    )
    print(by_share.to_string(float_format="{:.3f}".format))

    figure = Figure(figsize=(8, 3.5))
    share, settle = figure.subplots(1, 2)
    share.errorbar(by_share.index, by_share["minority"], yerr=by_share["minority_sd"], marker="o", capsize=3)
    share.set_ylabel("final share of opinion 2")
    settle.errorbar(by_share.index, by_share["settled"], yerr=by_share["settled_sd"], marker="o", capsize=3)
    settle.set_ylabel("settled (last round with a change)")
    for axes in (share, settle):
        axes.set_xlabel("initial share of opinion 1")
    figure.suptitle(
        f"{args.size} x {args.size}, {args.rings} rings, distance {args.distance}, {args.runs} runs a share, "
        f"base seed {args.seed}, vestrel {vestrel.__version__}",
        fontsize="small",
    )
    figure.tight_layout()
    figure.savefig(args.output, dpi=100)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
