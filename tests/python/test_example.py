"""examples/finite_size.py on a small grid: its table is the sweep's, and it saves its picture."""

import os
import subprocess
import sys

import numpy
from PIL import Image

import vestrel

EXAMPLE = os.path.join(os.environ["VESTREL_SOURCE_DIR"], "examples", "finite_size.py")


def test_finite_size_example(tmp_path):
    picture = tmp_path / "sizes.png"
    args = ["--sizes", "19,25", "--runs", "3", "--rings", "4", "--seed", "5", "--output", str(picture)]
    done = subprocess.run([sys.executable, EXAMPLE, *args], capture_output=True, text=True, check=True)
    assert done.stdout.endswith(f"wrote {picture}\n")
    summary = vestrel.sweep(size=[19, 25], rings=4, runs=3, seed=5)
    for side in (19, 25):
        rounds = summary[summary["width"] == side]["rounds"].mean()
        assert any(line.split()[:2] == [str(side), f"{rounds:.3f}"] for line in done.stdout.splitlines())
    with Image.open(picture) as image:
        assert image.size == (800, 350)
        assert len(numpy.unique(numpy.asarray(image.convert("RGB")).reshape(-1, 3), axis=0)) > 2
