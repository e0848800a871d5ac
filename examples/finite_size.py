#!/usr/bin/env python3
"""Finite-size effects in the default model (6:4 start): the round a run
settles in (the last round in which an agent changed), and what share the
final minority keeps, as the lattice grows. Plays a sweep over lattice sides and seeds, prints the
means per side, and saves both curves as a PNG picture.

    PYTHONPATH=build/python /usr/bin/python3 examples/finite_size.py --sizes 20,40,80 --runs 10
"""

import argparse

from matplotlib.figure import Figure

import vestrel


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="20,30,50,80,120", help="lattice sides, comma-separated (default %(default)s)")
    parser.add_argument("--runs", type=int, default=10, help="runs per side (default %(default)s)")
    parser.add_argument("--rings", type=int, default=9, help="neighbourhood rings; a torus needs a side above twice this (default %(default)s)")
    parser.add_argument("--seed", type=int, default=1, help="base seed of the sweep (default %(default)s)")
    parser.add_argument("--output", default="finite_size.png", help="the picture to write (default %(default)s)")
    return parser.parse_args()


def main():
    args = arguments()
    sides = [int(side) for side in args.sizes.split(",")]
    summary = vestrel.sweep(size=sides, rings=args.rings, runs=args.runs, seed=args.seed)
    summary["minority"] = summary[["final1", "final2"]].min(axis=1) / (summary["width"] * summary["height"])
    summary["at_limit"] = summary["stop"].str.contains("limit")
    by_side = summary.groupby("width").agg(
        settled=("settled", "mean"),
        settled_sd=("settled", "std"),
        minority=("minority", "mean"),
        minority_sd=("minority", "std"),
        at_limit=("at_limit", "sum"),
    )
    print(by_side.to_string(float_format="{:.3f}".format))

    figure = Figure(figsize=(8, 3.5))
    settle, share = figure.subplots(1, 2)
    settle.errorbar(by_side.index, by_side["settled"], yerr=by_side["settled_sd"], marker="o", capsize=3)
    settle.set_ylabel("settled (last round with a change)")
    share.errorbar(by_side.index, by_side["minority"], yerr=by_side["minority_sd"], marker="o", capsize=3)
    share.set_ylabel("final minority share")
    for axes in (settle, share):
        axes.set_xscale("log")
        axes.set_xticks(by_side.index, labels=[str(side) for side in by_side.index], minor=False)
        axes.minorticks_off()
        axes.set_xlabel("lattice side L (L x L agents)")
    figure.suptitle(f"{args.runs} runs per side, {args.rings} rings, base seed {args.seed}")
    figure.tight_layout()
    figure.savefig(args.output, dpi=100)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
