#pragma once
// The settings of a run's model as the runner and the Python module name
// them: one entry each, saying how its values are read and checked, which
// columns it writes in the CSV files and the report, and what it adds to a
// grid point's seed text. The runner's flags and --help, the tables' columns,
// the seed text and Python's keywords all come from here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/sweep.h"
#include "model/params.h"

namespace vestrel {

// What a column or a seed part says of a run's parameters.
using SettingText = std::function<std::string(const ModelParams&)>;

// What a table's column holds: the CSV files write each as text, Python
// as a typed array. A NumberOrWord column holds words, some of them
// numbers (a distance of 4 or nb), which Python takes as numbers.
enum class CellKind { Whole, Unsigned, Real, Word, OptionalWhole, NumberOrWord };

// Which tables a settings column stands in, and where: the columns of the
// first tables; those added after all of their columns; and those of
// settings added since, which a table holds only where its sweep sets them
// away from their defaults. New columns are appended, never moved, so every
// table written keeps its bytes.
enum class Publication { First, Added, Optional };

struct SettingColumn {
  std::string name;
  SettingText text;
  // The words the column holds, in a fixed order; a column of exponents or
  // shares holds others too.
  std::vector<std::string> words = {};
  CellKind kind = CellKind::Word;  // Word, NumberOrWord, Whole or Real
  Publication since = Publication::First;
  int place = 0;  // among the columns of its publication, from 1
};

struct Setting {
  std::string name;       // --name on the command line; the keyword in Python
  std::string valueForm;  // how --help shows one value, e.g. "N|WxH"
  std::string help;
  // What one value does to a grid point; throws InputError on a bad value.
  std::function<std::function<void(ModelParams&)>(std::string_view value)> read;
  // The value that gives a point what `p` has of this setting, in the
  // flag's first words: read(value(p)) makes p's setting again. "" where no
  // value of this setting does (shares no preset names, say); value of the
  // defaults is the default.
  SettingText value;
  // The value a bare --name stands for, where the value may be left out.
  std::string bare = {};
  // The settings that set the same thing; only one of them may be given.
  std::vector<std::string> excludes = {};
  std::vector<SettingColumn> columns = {};  // its columns in the CSV files and the report
  // Its part of the seed text, key=value, left out where the value is ""
  // (its default); no key for a setting another one's part covers. The
  // parts stand in the order of their places, from 1; a new key takes the
  // next place, so that older seeds keep their text.
  std::string seedKey = {};
  SettingText seedText = {};
  int seedPlace = 0;
};

// A word that stands for one value of a setting: --narrow is --scope narrow.
struct Shorthand {
  const char* name;
  const char* setting;
  const char* value;
  const char* help;
};

// Every setting, in the order a grid nests them (the first outermost).
const std::vector<Setting>& SettingsTable();
const std::vector<Shorthand>& Shorthands();
// The setting named `name`; none for another name.
const Setting* FindSetting(std::string_view name);

// A setting's values as given: a comma-separated list, and the name it was
// given by (a shorthand's, or the setting's own).
struct GivenSetting {
  const Setting* setting;
  std::string values;
  std::string name;
};

// Whether `given` holds the setting named `name`, by any of its names.
bool Gives(const std::vector<GivenSetting>& given, std::string_view name);

// The grid that the given settings' lists make, every setting not given at
// `base`'s value. Throws InputError on a bad value, a value repeated in its
// list, or two given that set the same thing.
Grid GridOf(const std::vector<GivenSetting>& given, const ModelParams& base = {});

// The columns every table has for a run's settings, in their published
// order: those of the first tables, and those added since, which the tables
// put after all their earlier columns.
std::vector<const SettingColumn*> SettingsColumns();
std::vector<const SettingColumn*> AddedSettingsColumns();
// The columns of settings added since those, which a table holds only when
// its sweep sets them away from their defaults, so that the tables of
// every earlier sweep keep their bytes; and of those, the ones `grid` sets.
std::vector<const SettingColumn*> OptionalSettingsColumns();
std::vector<const SettingColumn*> OptionalSettingsColumns(const Grid& grid);
// Whether `column` says of `params` something else than of the defaults.
bool DiffersFromDefault(const SettingColumn& column, const ModelParams& params);
// The names and one run's values of every settings column.
std::vector<std::string> AllSettingsColumnNames();
std::vector<std::string> AllSettingsColumnValues(const ModelParams& params);

// The text that names a grid point in its runs' seeds: "key=value" for each
// setting away from its default, joined by ';' in a fixed order, so that
// settings added later keep today's seeds.
std::string PointText(const ModelParams& params);

}  // namespace vestrel
