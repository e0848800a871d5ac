"""What the tests of the module compare with: the built vestrel-batch, run
as a user runs it, and lattices as its files hold them."""

import os
import re
import subprocess

import numpy
import pandas
import pytest
from vestrel.sweep import DERIVED_COLUMNS

RUNNER = os.environ["VESTREL_BATCH"]


class Runner:
    """vestrel-batch run in a scratch folder, its files read back."""

    def __init__(self, folder):
        self.folder = folder

    def __call__(self, *args):
        """Standard output of a run that must succeed."""
        done = self.run(*args)
        assert done.returncode == 0, done.stderr
        return done.stdout

    def run(self, *args):
        return subprocess.run([RUNNER, *map(str, args)], cwd=self.folder, capture_output=True, text=True, check=False)

    def refusal(self, *args):
        """The one-line message of a run the runner refuses."""
        done = self.run(*args)
        assert done.returncode == 2, done.stdout
        prefix = "vestrel-batch: "
        assert done.stderr.startswith(prefix) and done.stderr.endswith("\n"), done.stderr
        return done.stderr[len(prefix) : -1]

    def keyword_refusal(self, *args):
        """The same, each flag named as Python's keyword names it: --model
        as model, --stop-on-cycle as stop_on_cycle."""
        return re.sub(r"(?<![^ (])--([a-z][a-z0-9-]*)", lambda flag: flag[1].replace("-", "_"), self.refusal(*args))

    def path(self, name):
        return os.path.join(self.folder, name)

    def table(self, name):
        """A CSV file the runner wrote, read as pandas reads it, but with
        every real exactly as written (pandas' fast parser may be a unit
        in the last place off)."""
        return pandas.read_csv(self.path(name), float_precision="round_trip")

    def read(self, name):
        with open(self.path(name), encoding="ascii") as file:
            return file.read()

    def write_lattice(self, name, lattice):
        with open(self.path(name), "w", encoding="ascii") as file:
            file.write(lattice_text(lattice))
        return name


@pytest.fixture
def runner(tmp_path):
    return Runner(str(tmp_path))


def lattice_text(lattice):
    """A lattice array as a lattice file holds it: row y is line y + 1."""
    return "".join("".join(str(code) for code in row) + "\n" for row in numpy.asarray(lattice))


def pattern(height, width, opinions):
    """A start lattice with every opinion and no symmetry to hide a transposition."""
    rows, columns = numpy.indices((height, width))
    return (rows * rows + 3 * columns + rows * columns) % opinions + 1


def _text(value):
    """A table's value as the runner's CSV text: "" for a missing one, and
    whole numbers without a decimal point (pandas reads a column with blanks
    as floats)."""
    if value is None or (not isinstance(value, str) and pandas.isna(value)):
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def assert_same_values(frame, csv_frame):
    """`frame` holds the values of `csv_frame` (the runner's CSV as
    runner.table reads it), column for column and row for row, whatever
    the dtypes. A summary's columns of its own, which the runner's lacks,
    are left out."""
    frame = frame.drop(columns=[name for name in DERIVED_COLUMNS if name in frame.columns and name not in csv_frame])
    assert list(frame.columns) == list(csv_frame.columns)
    assert len(frame) == len(csv_frame)
    for name in frame.columns:
        assert [_text(v) for v in frame[name]] == [_text(v) for v in csv_frame[name]], name
