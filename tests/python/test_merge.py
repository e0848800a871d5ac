"""vestrel.merge against vestrel-batch: the shards' files joined into the
whole sweep's bytes, and the same refusals with the same messages."""

import pytest

import vestrel

FLAGS = ["--preset", "6:4,4:3:3", "--distance", "2,nb", "--rings", 4, "--size", 20, "--runs", 3, "--rounds", 20, "--seed", 5]
KEYWORDS = dict(preset=["6:4", "4:3:3"], distance=[2, "nb"], rings=4, size=20, runs=3, rounds=20, seed=5)


def write_shards(runner, count, form):
    """The summaries and rounds tables of `count` shards, by name, last first."""
    for k in range(count, 0, -1):
        runner(*FLAGS, "--shard", f"{k}/{count}", "--shard-by", form, "--summary", f"s{k}.csv", "--csv", f"r{k}.csv")
    return [runner.path(f"s{k}.csv") for k in range(count, 0, -1)], [runner.path(f"r{k}.csv") for k in range(count, 0, -1)]


@pytest.mark.parametrize("form", ["contiguous", "round-robin"])
def test_merged_shards_are_the_whole_sweeps_bytes(runner, form):
    runner(*FLAGS, "--summary", "whole.csv", "--csv", "whole-rounds.csv")
    summaries, rounds = write_shards(runner, 5, form)
    vestrel.merge(runner.path("merged.csv"), summaries, **KEYWORDS)
    vestrel.merge(runner.path("merged-rounds.csv"), rounds, **KEYWORDS)
    assert runner.read("merged.csv") == runner.read("whole.csv")
    assert runner.read("merged-rounds.csv") == runner.read("whole-rounds.csv")


def test_bad_merges_raise_the_runners_message_and_leave_out_as_it_was(runner):
    summaries, rounds = write_shards(runner, 3, "round-robin")
    with open(runner.path("out.csv"), "w", encoding="ascii") as file:
        file.write("old\n")
    for shards, keywords in [
        (summaries[1:], KEYWORDS),  # a shard missing
        (summaries + summaries[:1], KEYWORDS),  # one twice
        (summaries, dict(KEYWORDS, seed=6)),  # another sweep's
        (summaries[:1] + rounds[1:], KEYWORDS),  # another table
    ]:
        flags = [*FLAGS[:-1], keywords["seed"], "--merge", "out.csv", *shards]
        with pytest.raises(ValueError) as refused:
            vestrel.merge(runner.path("out.csv"), shards, **keywords)
        assert str(refused.value) == runner.refusal(*flags)
        assert runner.read("out.csv") == "old\n"
