"""Clusters and observables of lattices against scipy and numpy, and lattice
files read and written as the runner reads and writes them."""

import os
import pathlib

import numpy
import pytest
from scipy import ndimage

import vestrel
from conftest import lattice_text, pattern

# (height, width, opinions, seed) of the seeded random lattices.
LATTICES = [(1, 1, 2, 1), (1, 7, 2, 2), (7, 1, 3, 3), (2, 2, 2, 4), (13, 8, 4, 5), (80, 80, 2, 6), (80, 80, 4, 7)]


def random_lattice(height, width, opinions, seed):
    return numpy.random.default_rng(seed).integers(1, opinions + 1, size=(height, width))


def in_first_seen_order(labels):
    """`labels` renumbered 1, 2, ... in the order each first appears, row by row."""
    seen, first = numpy.unique(labels.ravel(), return_index=True)
    renumber = numpy.empty(seen.max() + 1, dtype=numpy.int64)
    renumber[seen[numpy.argsort(first)]] = numpy.arange(1, len(seen) + 1)
    return renumber[labels]


def reference_labels(lattice, torus):
    """scipy's 4-connected labels of each opinion, the labels of like cells
    across the edges merged on a torus."""
    labels = numpy.zeros(lattice.shape, dtype=numpy.int64)
    for opinion in numpy.unique(lattice):
        found, _ = ndimage.label(lattice == opinion)
        labels[found > 0] = found[found > 0] + labels.max()
    if torus:
        parent = numpy.arange(labels.max() + 1)

        def root(label):
            while parent[label] != label:
                label = parent[label]
            return label

        for first, last in [(numpy.s_[:, 0], numpy.s_[:, -1]), (numpy.s_[0, :], numpy.s_[-1, :])]:
            like = lattice[first] == lattice[last]
            for a, b in zip(labels[first][like], labels[last][like]):
                parent[root(a)] = root(b)
        labels = numpy.vectorize(root)(labels)
    return labels


@pytest.mark.parametrize("torus", [True, False])
@pytest.mark.parametrize("height, width, opinions, seed", LATTICES)
def test_labels_are_scipys_clusters(height, width, opinions, seed, torus):
    lattice = random_lattice(height, width, opinions, seed)
    labels = vestrel.clusters(lattice, torus=torus)
    assert labels.dtype == numpy.int32 and labels.shape == (height, width)
    # The numbering rule: 1, 2, ... in the order of each cluster's first cell.
    numpy.testing.assert_array_equal(labels, in_first_seen_order(labels))
    # The partition: the same clusters as scipy's, joined across the edges.
    numpy.testing.assert_array_equal(labels, in_first_seen_order(reference_labels(lattice, torus)))


@pytest.mark.parametrize("torus", [True, False])
@pytest.mark.parametrize("height, width, opinions, seed", LATTICES)
def test_observables_by_hand(height, width, opinions, seed, torus):
    lattice = random_lattice(height, width, opinions, seed)
    sizes = numpy.bincount(reference_labels(lattice, torus).ravel())[1:]
    sizes = sizes[sizes > 0]
    if torus:
        # Each cell with its right and lower neighbour, across the edges: on
        # a 1- or 2-wide torus a cell pairs with itself, or two cells twice.
        unlike = (lattice != numpy.roll(lattice, -1, axis=1)).sum() + (lattice != numpy.roll(lattice, -1, axis=0)).sum()
        pairs = 2 * height * width
    else:
        unlike = (lattice[:, 1:] != lattice[:, :-1]).sum() + (lattice[1:] != lattice[:-1]).sum()
        pairs = height * (width - 1) + width * (height - 1)
    assert vestrel.observables(lattice, torus=torus) == {
        "clusters": len(sizes),
        "largest_cluster": sizes.max(),
        "mean_cluster": height * width / len(sizes),
        "interface": unlike / pairs if pairs else 0.0,
    }


BAD_LATTICES = [
    (numpy.ones((2, 2)), "lattice: an array of integer opinion codes, not of float64"),
    (numpy.ones(3, dtype=int), "lattice: a 2-D array of shape (height, width), not 1-D"),
    (numpy.ones((0, 3), dtype=int), "lattice: the array holds no agents"),
    (numpy.array([[1, 4], [65536, 1]]), "lattice[1, 0]: code 65536 is not an opinion of the preset (1 to 65535)"),
]


@pytest.mark.parametrize("function", [vestrel.clusters, vestrel.observables, lambda a: vestrel.write_lattice("x.txt", a)])
@pytest.mark.parametrize("lattice, message", BAD_LATTICES)
def test_bad_lattices(tmp_path, monkeypatch, function, lattice, message):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "x.txt").write_text("1\n")
    with pytest.raises(ValueError) as refused:
        function(lattice)
    assert str(refused.value) == message
    assert os.listdir(tmp_path) == ["x.txt"] and (tmp_path / "x.txt").read_text() == "1\n"


def test_lattice_files_are_the_runners(runner):
    settings = dict(preset="4:4:1:1", size=(23, 11), rings=2, rounds=6, seed=4)
    runner("--preset", "4:4:1:1", "--size", "23x11", "--rings", 2, "--rounds", 6, "--seed", 4, "--final", "final.txt")
    final = vestrel.run(**settings).final
    read = vestrel.read_lattice(runner.path("final.txt"))
    assert read.dtype == numpy.uint8
    numpy.testing.assert_array_equal(read, final)
    # Written again, over an older file, it is the runner's file byte for byte.
    path = pathlib.Path(runner.path("again.txt"))
    path.write_text("1\n")
    vestrel.write_lattice(path, final)
    assert path.read_bytes() == pathlib.Path(runner.path("final.txt")).read_bytes()
    assert sorted(os.listdir(runner.folder)) == ["again.txt", "final.txt"]


BAD_FILES = [
    ("", "bad.txt:1:1: the first line holds no digits"),
    ("12\n1\n", "bad.txt:2:2: line has 1 digits, line 1 has 2"),
    ("12\n10\n", "bad.txt:2:2: digit 0 is not an opinion of the preset (1 to 65535)"),
    ("numbers\n1 2\n1 65536\n", "bad.txt:3:3: number past 65535 is not an opinion of the preset (1 to 65535)"),
    ("12 \n", "bad.txt:1:3: a trailing blank (byte 0x20) after the digits"),
]


@pytest.mark.parametrize("text, message", BAD_FILES)
def test_bad_files_are_refused_as_the_runner_refuses_them(runner, monkeypatch, text, message):
    with open(runner.path("bad.txt"), "w", encoding="ascii") as file:
        file.write(text)
    monkeypatch.chdir(runner.folder)
    with pytest.raises(ValueError) as refused:
        vestrel.read_lattice("bad.txt")
    # read_lattice takes every opinion code, as the runner does for a run of as many opinions.
    assert str(refused.value) == message == runner.refusal("--init", "bad.txt", "--shares", ":".join(["1"] * 65535))


def test_files_that_cannot_be_read_or_written(tmp_path):
    folder = tmp_path / "folder"
    with pytest.raises(ValueError, match=r"folder: cannot read: No such file or directory$"):
        vestrel.read_lattice(folder)
    folder.mkdir()
    with pytest.raises(ValueError, match=r"folder: cannot read: Is a directory$"):
        vestrel.read_lattice(folder)
    with pytest.raises(ValueError, match=r"folder: is a directory$"):
        vestrel.write_lattice(folder, pattern(2, 3, 4))
    with pytest.raises(ValueError, match=r"no/such/folder/a\.txt: the folder .*no/such/folder does not exist$"):
        vestrel.write_lattice(tmp_path / "no/such/folder/a.txt", pattern(2, 3, 4))
    assert os.listdir(tmp_path) == ["folder"] and os.listdir(folder) == []


def test_lattices_of_many_opinions_are_files_of_numbers(runner):
    lattice = pattern(5, 7, 12)
    vestrel.write_lattice(runner.path("many.txt"), lattice)
    text = runner.read("many.txt")
    assert text.splitlines()[0] == "numbers"
    assert text.splitlines()[1] == " ".join(str(code) for code in lattice[0])
    numpy.testing.assert_array_equal(vestrel.read_lattice(runner.path("many.txt")), lattice)
    # The runner starts from it and writes its final lattice in the same form.
    shares = ":".join(["1"] * 12)
    runner("--init", "many.txt", "--shares", shares, "--edge", "--rings", 2, "--seed", 1, "--final", "final.txt")
    final = vestrel.run(init=lattice, shares=shares, edge=True, rings=2, seed=1).final
    numpy.testing.assert_array_equal(vestrel.read_lattice(runner.path("final.txt")), final)
    # Nine opinions or fewer keep the digits.
    vestrel.write_lattice(runner.path("nine.txt"), pattern(5, 7, 9))
    assert runner.read("nine.txt") == lattice_text(pattern(5, 7, 9))


@pytest.mark.parametrize("torus", [True, False])
@pytest.mark.parametrize("height, width, opinions, seed", LATTICES)
def test_cluster_sizes_by_opinion_are_scipys(height, width, opinions, seed, torus):
    lattice = random_lattice(height, width, opinions, seed)
    labels = reference_labels(lattice, torus)
    expected = {}  # opinion: {size: clusters}
    for label in numpy.unique(labels):
        cells = labels == label
        opinion, size = int(lattice[cells][0]), int(cells.sum())
        expected.setdefault(opinion, {}).setdefault(size, 0)
        expected[opinion][size] += 1
    table = vestrel.cluster_sizes(lattice, torus=torus)
    assert all(table[column].dtype == numpy.int64 for column in ("opinion", "size", "count"))
    rows = list(zip(table["opinion"].tolist(), table["size"].tolist(), table["count"].tolist()))
    assert rows == [(k, size, count) for k in sorted(expected) for size, count in sorted(expected[k].items())]

    observed = vestrel.observables(lattice, torus=torus, by_opinion=True)
    for k in range(1, int(lattice.max()) + 1):
        sizes = expected.get(k, {})
        clusters = sum(sizes.values())
        assert observed[f"clusters{k}"] == clusters
        assert observed[f"largest_cluster{k}"] == max(sizes, default=0)
        mean = observed[f"mean_cluster{k}"]
        if clusters:
            assert mean == pytest.approx(sum(s * c for s, c in sizes.items()) / clusters, rel=1e-15)
        else:
            assert numpy.isnan(mean)
    assert f"clusters{int(lattice.max()) + 1}" not in observed
    assert sum(observed[f"clusters{k}"] for k in range(1, int(lattice.max()) + 1)) == observed["clusters"]


def test_lattices_of_more_than_255_opinions_are_uint16(runner):
    # A distinct start of 20 x 18: codes 1 to 360, agent (x, y) opinion x + (y - 1) * 20.
    settings = dict(start="distinct", size=(20, 18), rings=2, temperature=0.3, rounds=3, seed=8)
    runner("--start", "distinct", "--size", "20x18", "--rings", 2, "--temperature", 0.3, "--rounds", 3, "--seed", 8,
           "--final", "final.txt")
    run = vestrel.run(**settings)
    assert run.initial.dtype == run.final.dtype == numpy.uint16
    numpy.testing.assert_array_equal(run.initial, numpy.arange(1, 361).reshape(18, 20))
    read = vestrel.read_lattice(runner.path("final.txt"))
    assert read.dtype == numpy.uint16 and read.max() > 255
    numpy.testing.assert_array_equal(read, run.final)
    path = pathlib.Path(runner.path("again.txt"))
    vestrel.write_lattice(path, run.final)
    assert path.read_bytes() == pathlib.Path(runner.path("final.txt")).read_bytes()
