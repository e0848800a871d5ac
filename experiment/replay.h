#pragma once
// A run of a summary played again alone: its row's settings columns give
// the point, its seed column the seed, and its tables keep the number, the
// base seed and the columns its sweep wrote, so that they write the row's
// bytes again.

#include <string>
#include <utility>
#include <vector>

#include "experiment/sweep_plan.h"

namespace vestrel {

// A column's name and a row's text of it.
using Field = std::pair<std::string, std::string>;

// The fields of run `run`'s row in the summary file `path`, by the names
// of its header. Throws InputError naming the file, and the line where
// there is one, when it cannot be read, is not a summary or has no such run.
std::vector<Field> SummaryRowOf(const std::string& path, int run);

// The plan that plays the run of `row` again: a setting whose optional
// column the row lacks, or whose column is empty (a preset no preset
// names, a scope of other rings, no field), keeps its default or is given
// by the other columns; the stop on cycles and the time averages follow
// the row's stop and measured rounds. `where` names the row in messages
// ("s.csv:5"). Throws InputError for a column this version does not
// write, a missing one, or a value its flag refuses.
SweepPlan ReplayPlan(const std::vector<Field>& row, const std::string& where);

// The point's settings as values of their flags, each setting that another
// one given does not cover: what gives the point again, in the table's
// order.
std::vector<Field> SettingValues(const ModelParams& point);

}  // namespace vestrel
