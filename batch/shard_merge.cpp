/*
 * Joins the shard files of one sweep into a single table with its rows in run order. Merge::Read
 * loads a file, checks its header and passes each row to AddRow, which checks it against the plan
 * and groups rows into blocks by run; Whole sorts the blocks and requires every run exactly once.
 * The blocks only view the loaded texts, so those stay in memory until the result is built.
 * MergeShards then writes it through a StagedFile.
 */
#include "batch/shard_merge.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <deque>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "batch/staged_file.h"
#include "experiment/cluster_tables.h"
#include "experiment/opinion_tables.h"
#include "experiment/sweep_tables.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw InputError(path + ": cannot read: " + std::generic_category().message(errno));
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw InputError(path + ": cannot read: " + std::generic_category().message(errno));
  return text.str();
}

// The headers of the sweep's tables that have a row per run or more.
std::vector<std::string> SweepHeaders(const SweepPlan& plan) {
  SweepPlan observed = plan;
  // Both values of the flag are tried, so a rounds table is accepted whichever of them it was
  // written with.
  observed.observeRounds = !plan.observeRounds;
  return {CsvHeader(SweepSummaryColumns(plan)), CsvHeader(SweepRoundsColumns(plan)),
          CsvHeader(SweepRoundsColumns(observed)), PopulationsHeader(), ClusterSizesHeader()};
}

// The rows of one run in one file, one after another.
struct RunRows {
  int run;
  std::string_view rows;
  std::size_t file;
};

// Field `index` of `line`, counted from 0.
std::string_view Field(std::string_view line, int index) {
  for (int i = 0; i < index; ++i) line.remove_prefix(std::min(line.size(), line.find(',') + 1));
  return line.substr(0, line.find(','));
}

class Merge {
 public:
  Merge(const SweepPlan& plan, std::uint64_t base) : plan_(plan), base_(base) {}

  void Read(const std::string& path) {
    const std::size_t file = texts_.size();
    paths_.push_back(path);
    // A deque leaves its elements in place as it grows. In a vector, growth could move a short
    // string's characters and break the views held in blocks_.
    const std::string& text = texts_.emplace_back(Contents(path));
    const std::size_t headerEnd = text.find('\n');
    const std::string header = text.substr(0, headerEnd == std::string::npos ? text.size() : headerEnd + 1);
    if (header_.empty()) {
      const std::vector<std::string> known = SweepHeaders(plan_);
      if (std::ranges::find(known, header) == known.end())
        throw InputError(path +
                         ":1: not a summary, --csv, --populations or --cluster-sizes table of this sweep's columns");
      header_ = header;
      // Only these tables let AddRow check seeds; rows of the others are checked by run number
      // alone.
      seeded_ = header.starts_with("run,seed,");
    } else if (header != header_) {
      throw InputError(path + ":1: its columns are not those of " + paths_.front());
    }
    int line = 1;
    for (std::size_t at = header.size(); at < text.size(); ++line) {
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos)
        throw InputError(path + ":" + std::to_string(line + 1) + ": the row is cut short (no line end)");
      AddRow(std::string_view(text).substr(at, end + 1 - at), file, line + 1);
      at = end + 1;
    }
  }

  std::string Whole() {
    // Stable, so blocks of one run stay in reading order and the message names the earlier file
    // first.
    std::ranges::stable_sort(blocks_, {}, &RunRows::run);
    const int total = plan_.TotalRuns();
    int expected = 1;
    std::string whole = header_;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const RunRows& block = blocks_[b];
      // Runs 1, 2, 2 reach the third block with `expected` at 3. The block before it then holds
      // the same run, and there is one, since run numbers start at 1.
      if (block.run < expected)  // a run seen before, in another file or apart in one
        throw InputError("run " + std::to_string(block.run) + " is in " + paths_[blocks_[b - 1].file] +
                         (blocks_[b - 1].file == block.file ? " twice" : " and in " + paths_[block.file]) +
                         ": overlapping shards");
      // A gap: with runs 1, 2, 4 of 4 the loop stops at 4 and the check below names run 3.
      if (block.run > expected) break;
      whole.append(block.rows);
      ++expected;
    }
    if (expected <= total)
      throw InputError("no file holds run " + std::to_string(expected) + " of the sweep's " + std::to_string(total) +
                       ": a shard is missing");
    return whole;
  }

 private:
  void AddRow(std::string_view row, std::size_t file, int line) {
    const std::string where = paths_[file] + ":" + std::to_string(line) + ": ";
    const std::string_view runText = Field(row, 0);
    int run = 0;
    const auto [stop, error] = std::from_chars(runText.data(), runText.data() + runText.size(), run);
    // The whole field must be a number, so 12a fails as `stop` falls short of the end. The range
    // is checked before the run is given to PointOf.
    if (error != std::errc() || stop != runText.data() + runText.size() || run < 1 || run > plan_.TotalRuns())
      throw InputError(where + "run '" + std::string(runText) + "' is not one of this sweep's runs 1 to " +
                       std::to_string(plan_.TotalRuns()));
    if (seeded_) {
      const std::string seed = std::to_string(plan_.SeedOf(base_, run, plan_.PointOf(run)));
      if (Field(row, 1) != seed)
        throw InputError(where + "run " + std::to_string(run) + " has seed " + std::string(Field(row, 1)) +
                         ", but this sweep's has seed " + seed + ": a shard of another sweep");
    }
    // A run's rows follow each other: a run's row after others' starts a block of its own.
    if (!blocks_.empty() && blocks_.back().file == file && blocks_.back().run == run) {
      std::string_view& rows = blocks_.back().rows;
      // Rows include their line ends and lie side by side in one text, so a longer view covers
      // both.
      rows = std::string_view(rows.data(), rows.size() + row.size());
    } else {
      blocks_.push_back({run, row, file});
    }
  }

  const SweepPlan& plan_;
  std::uint64_t base_;
  std::vector<std::string> paths_;
  std::deque<std::string> texts_;  // where the blocks' rows are
  std::string header_;
  bool seeded_ = false;
  std::vector<RunRows> blocks_;
};

}  // namespace

void MergeShards(const SweepPlan& plan, std::uint64_t base, const std::string& out,
                 const std::vector<std::string>& shards) {
  Merge merge(plan, base);
  for (const std::string& shard : shards) merge.Read(shard);
  const std::string whole = merge.Whole();
  // Created only after all the checks have passed and with the shards already in memory, so `out`
  // may even name one of them.
  StagedFile file(out);
  file.Write(whole);
  file.Finish();
  file.Commit();
}

}  // namespace vestrel
