"""Bad input raises ValueError with the runner's own message, before any run."""

import numpy
import pytest

import vestrel

# Keyword arguments of run() the runner refuses, and its flags for them.
BAD_SETTINGS = [
    (dict(rounds=0), ["--rounds", "0"]),
    (dict(distance=-1), ["--distance", "-1"]),
    (dict(distance="far"), ["--distance", "far"]),
    (dict(shares=(1, 0)), ["--shares", "1:0"]),
    (dict(shares=":".join(["1"] * 65536)), ["--shares", ":".join(["1"] * 65536)]),
    (dict(shares="7:3", preset="6:4"), ["--shares", "7:3", "--preset", "6:4"]),
    (dict(preset="5:5"), ["--preset", "5:5"]),
    (dict(edge="maybe"), ["--edge", "maybe"]),
    (dict(self="sometimes"), ["--self", "sometimes"]),
    (dict(size=(10, 0)), ["--size", "10x0"]),
    (dict(size=5000), ["--size", "5000"]),
    (dict(size=20), ["--size", "20"]),  # too small a torus for 24 rings
    (dict(rings=2.5), ["--rings", "2.5"]),
    (dict(scope="wide", rings=3), ["--scope", "wide", "--rings", "3"]),
    (dict(seed=-1), ["--seed", "-1"]),
    (dict(seed=2**64), ["--seed", str(2**64)]),
    (dict(threads=0), ["--threads", "0"]),
    # A boolean is no number: not "no seed" nor a switch's "on".
    (dict(seed=False), ["--seed", "off"]),
    (dict(threads=True), ["--threads", "on"]),
    # Round 0 is the start, no round's end.
    (dict(measure_from=0), ["--measure-from", "0"]),
    (dict(measure_from="x"), ["--measure-from", "x"]),
    (dict(measure_from=True), ["--measure-from", "on"]),
]


# Python names the keyword where the runner names its flag, for the same reason.
KEYWORD_MESSAGES = [
    (dict(model="fraction-size"), "model: 'fraction-size' is not one of accumulative|fraction"),
    (dict(measure_from=0), "measure_from: '0' is not a whole number from 1 to 2147483647"),
    (dict(shard="1/2", runs=2), "shard needs seed, so that every shard derives its runs' seeds from the same base seed"),
]


@pytest.mark.parametrize("settings, message", KEYWORD_MESSAGES)
def test_messages_name_the_keyword(settings, message):
    with pytest.raises(ValueError) as refused:
        vestrel.sweep(**settings, progress=False)
    assert str(refused.value) == message


@pytest.mark.parametrize("settings, flags", BAD_SETTINGS)
def test_run_refuses_as_the_runner(runner, settings, flags):
    with pytest.raises(ValueError) as refused:
        vestrel.run(**settings)
    assert str(refused.value) == runner.keyword_refusal(*flags)


# Keyword arguments of sweep() the runner refuses, and its flags for them.
BAD_SWEEPS = [
    (dict(runs=0), ["--runs", "0"]),
    (dict(jobs=300), ["--jobs", "300"]),
    (dict(size=[50, 20]), ["--size", "50,20"]),  # the second point's torus is too small
    (dict(distance=[2, 2]), ["--distance", "2,2"]),
    (dict(size=[]), ["--size", ""]),
    (dict(preset=""), ["--preset", ""]),
    (dict(shard="4/3"), ["--shard", "4/3"]),
    (dict(shard=(0, 2)), ["--shard", "0/2"]),
    (dict(jobs=0), ["--jobs", "0"]),
    (dict(threads=300), ["--threads", "300"]),
    (dict(threads="two"), ["--threads", "two"]),
    (dict(runs=2**30, edge=[True, False]), ["--runs", str(2**30), "--edge", "on,off"]),
    # One round for the whole sweep, not a list.
    (dict(measure_from="5,10"), ["--measure-from", "5,10"]),
]


@pytest.mark.parametrize("settings, flags", BAD_SWEEPS)
def test_sweep_refuses_as_the_runner(runner, settings, flags):
    with pytest.raises(ValueError) as refused:
        vestrel.sweep(**settings, seed=1)
    assert str(refused.value) == runner.keyword_refusal(*flags, "--seed", "1")


def test_a_start_of_another_size_than_asked_for(runner):
    with pytest.raises(ValueError) as refused:
        vestrel.run(init=numpy.ones((4, 3), dtype=int), size=5, rings=1)
    runner.write_lattice("(array)", numpy.ones((4, 3), dtype=int))
    assert str(refused.value) == runner.keyword_refusal("--init", "(array)", "--size", "5", "--rings", "1")


BAD_STARTS = [
    (numpy.ones((4, 4)), "init: an array of integer opinion codes, not of float64"),
    (numpy.ones((4, 4), dtype=bool), "init: an array of integer opinion codes, not of bool"),
    (numpy.ones((2, 2, 2), dtype=int), "init: a 2-D array of shape (height, width), not 3-D"),
    (numpy.ones(5, dtype=int), "init: a 2-D array of shape (height, width), not 1-D"),
    (numpy.ones((0, 5), dtype=int), "init: the array holds no agents"),
    (numpy.array([[1, 2, 1], [2, 1, 3]]), "init[1, 2]: code 3 is not an opinion of the preset (1 to 2)"),
    (numpy.array([[1, 0], [2, 1]], dtype=numpy.uint8), "init[0, 1]: code 0 is not an opinion of the preset (1 to 2)"),
    (numpy.array([[1, -1]]), "init[0, 1]: code -1 is not an opinion of the preset (1 to 2)"),
    (numpy.array([[2**64 - 1]], dtype=numpy.uint64), f"init[0, 0]: code {2**64 - 1} is not an opinion of the preset (1 to 2)"),
    ("12\n21\n", "init: an array of integer opinion codes, not of <U6"),
]


@pytest.mark.parametrize("start, message", BAD_STARTS)
def test_bad_starts(start, message):
    with pytest.raises(ValueError) as refused:
        vestrel.run(init=start, rings=1, seed=1)
    assert str(refused.value) == message


def test_a_start_suits_every_preset_of_a_sweep():
    with pytest.raises(ValueError, match=r"^init\[0, 2\]: code 3 is not an opinion of the preset \(1 to 2\)$"):
        vestrel.sweep(init=[[1, 2, 3]], preset=["4:3:3", "6:4"], rings=1, seed=1)


def test_a_shard_needs_a_seed(runner):
    with pytest.raises(ValueError) as refused:
        vestrel.sweep(runs=3, shard="1/3")
    assert str(refused.value) == runner.keyword_refusal("--runs", "3", "--shard", "1/3")


def test_lists_are_for_sweeps():
    with pytest.raises(ValueError, match="^run\\(\\) plays one run, and these lists of values make 4; sweep\\(\\) plays them$"):
        vestrel.run(size=[50, 60], distance=[2, 4])


@pytest.mark.parametrize("call", [vestrel.run, vestrel.sweep])
def test_unknown_settings(call):
    with pytest.raises(TypeError, match="^unexpected keyword argument 'colour'; the settings are size, preset"):
        call(colour="red")


def test_a_size_is_a_pair():
    with pytest.raises(ValueError, match=r"^size: a \(width, height\) tuple, not \(1, 2, 3\)$"):
        vestrel.run(size=(1, 2, 3))


# Texts with a control character, which the compiled part would cut short
# at a NUL: refused before they reach it, naming the keyword.
CONTROL_CHARACTERS = [
    (vestrel.run, dict(distance=["2\x00junk", 4]), "distance: '2\\x00junk,4' holds a control character"),
    (vestrel.run, dict(preset="6:4\x00zzz"), "preset: '6:4\\x00zzz' holds a control character"),
    (vestrel.run, dict(size=("20\t", 10)), "size: '20\\tx10' holds a control character"),
    (vestrel.run, dict(edge="on\n"), "edge: 'on\\n' holds a control character"),
    (vestrel.run, dict(seed="7\x7f"), "seed: '7\\x7f' holds a control character"),
    (vestrel.sweep, dict(seed=1, runs=3, shard="1/3\x00"), "shard: '1/3\\x00' holds a control character"),
    (vestrel.sweep, dict(distance=[2, "nb\x85"]), "distance: '2,nb\\x85' holds a control character"),
]


@pytest.mark.parametrize("call, settings, message", CONTROL_CHARACTERS)
def test_control_characters(call, settings, message):
    with pytest.raises(ValueError) as refused:
        call(**settings)
    assert str(refused.value) == message


@pytest.mark.parametrize("client", [object(), "tcp://127.0.0.1:8786", 4])
def test_a_client_is_a_dask_client(client):
    calls = []
    with pytest.raises(TypeError) as refused:
        vestrel.sweep(client=client, size=12, rings=2, runs=3, seed=1, progress=lambda *done: calls.append(done))
    assert str(refused.value) == f"client: expected a dask.distributed.Client, not {type(client).__name__}"
    assert calls == []


# Switches take True or False (numpy's too) and nothing else: 0 is not off
# to the runner's --paired=0, nor anything else on.
NOT_SWITCHES = [
    (vestrel.sweep, dict(paired=0), "paired: True or False, not 0"),
    (vestrel.run, dict(stop_on_cycle=0), "stop_on_cycle: True or False, not 0"),
    (vestrel.run, dict(observables=0), "observables: True or False, not 0"),
    (vestrel.run, dict(ring_scan="no"), "ring_scan: True or False, not 'no'"),
    (vestrel.sweep, dict(observables=numpy.int64(1)), "observables: True or False, not 1"),
    (vestrel.sweep, dict(paired=None), "paired: True or False, not None"),
    (vestrel.sweep, dict(rounds_table=1), "rounds_table: True or False, not 1"),
    (vestrel.sweep, dict(finals="yes"), "finals: True or False, not 'yes'"),
    (vestrel.sweep, dict(progress=0), "progress: True, False, None or a function, not 0"),
]


@pytest.mark.parametrize("call, options, message", NOT_SWITCHES)
def test_switches_take_only_booleans(call, options, message):
    with pytest.raises(ValueError) as refused:
        call(**options, size=12, rings=1, seed=1)
    assert str(refused.value) == message


NOT_A_LIST = "one value or a list, tuple, range or 1-D array of them, not"

# Lists of values are lists, tuples, ranges and 1-D arrays: bytes are no
# list of their byte values, and a set's or a dict's order (which numbers
# and seeds the runs) may change from one interpreter to the next.
NOT_LISTS = [
    (dict(distance=b"2"), f"distance: {NOT_A_LIST} bytes"),
    (dict(distance=bytearray(b"2")), f"distance: {NOT_A_LIST} bytearray"),
    (dict(rings={2, 3}), f"rings: {NOT_A_LIST} set"),
    (dict(rings=frozenset({2, 3})), f"rings: {NOT_A_LIST} frozenset"),
    (dict(size={12: "a", 14: "b"}), f"size: {NOT_A_LIST} dict"),
    (dict(size={12: "a", 14: "b"}.keys()), f"size: {NOT_A_LIST} dict_keys"),
    (dict(rings=(rings for rings in [2, 3])), f"rings: {NOT_A_LIST} generator"),
    (dict(rings=iter([2, 3])), f"rings: {NOT_A_LIST} list_iterator"),
    (dict(rings=numpy.array([[2, 3]])), "rings: a 1-D array of values, not 2-D"),
]


@pytest.mark.parametrize("settings, message", NOT_LISTS)
@pytest.mark.parametrize("call", [vestrel.run, vestrel.sweep])
def test_lists_are_lists(call, settings, message):
    with pytest.raises(ValueError) as refused:
        call(**{"size": 12, "seed": 1, **settings})
    assert str(refused.value) == message
