/*
 * Describes the sweep's settings in one table and derives from it the parsing of their values, the
 * table columns and the text that names a grid point. A setting's reader turns one list item into
 * a Change, a function that alters a ModelParams; ReadAxis gathers a list's changes into an axis,
 * and GridOf joins the axes into a Grid over the base. In the other direction, the column and seed
 * texts turn a ModelParams back into words. Entries are referred to by pointer and position, so
 * their addresses and order matter.
 */
#include "batch/settings_table.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "batch/decimal.h"
#include "model/input_error.h"
#include "model/presets.h"

namespace vestrel {
namespace {

using Change = std::function<void(ModelParams&)>;

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words) text.append(text.empty() ? "" : separator).append(word);
  return text;
}

// The index of `value` among `words`; throws naming the flag otherwise.
int WordIndex(const char* flag, const std::vector<std::string>& words, std::string_view value) {
  const auto found = std::find(words.begin(), words.end(), value);
  if (found == words.end())
    throw InputError(std::string(flag) + ": '" + std::string(value) + "' is not one of " + Joined(words, "|"));
  return static_cast<int>(found - words.begin());
}

// Kept in the order of kPresets, since ReadPreset uses a name's position here as its index there.
std::vector<std::string> PresetNames() {
  std::vector<std::string> names;
  for (const Preset& preset : kPresets) names.emplace_back(preset.name);
  return names;
}

// The distance laws by name: "nb", then the exponents 0 to 4.
std::vector<std::string> DistanceNames() {
  // ReadDistance depends on this order: `nb` at 0, then exponent p at p + 1.
  std::vector<std::string> names{DistanceLaw::Nearest().Name()};
  for (int exponent = 0; exponent <= 4; ++exponent) names.push_back(DistanceLaw::Power(exponent).Name());
  return names;
}

// `words`, then `last` when it is given: a column that is empty for values
// the words do not name.
std::vector<std::string> Words(std::vector<std::string> words, const char* last = nullptr) {
  if (last != nullptr) words.emplace_back(last);
  return words;
}

Change ReadSize(std::string_view value) {
  // With 37x61, `x` is 2, so the width is read from 37 and the height from 61. Without an x, find
  // gives npos, substr takes the whole value and the height repeats the width: 50 means 50 by 50.
  const std::size_t x = value.find('x');
  const int width = DecimalValue<int>("--size", value.substr(0, x), 1);
  const int height = x == std::string_view::npos ? width : DecimalValue<int>("--size", value.substr(x + 1), 1);
  return [=](ModelParams& p) {
    p.width = width;
    p.height = height;
  };
}

Change ReadPreset(std::string_view value) {
  // Bound to the element in kPresets, not to a local, so the change may hold it by reference after
  // this function returns.
  const Preset& preset = kPresets[static_cast<std::size_t>(WordIndex("--preset", PresetNames(), value))];
  return [&preset](ModelParams& p) { UsePreset(p, preset); };
}

Change ReadDistance(std::string_view value) {
  const int index = WordIndex("--distance", DistanceNames(), value);
  // Undoes the offset that `nb` adds: the word 2 is at index 3 and gives Power(2).
  const DistanceLaw law = index == 0 ? DistanceLaw::Nearest() : DistanceLaw::Power(index - 1);
  return [law](ModelParams& p) { p.distance = law; };
}

// A switch named by one of two pairs of words, e.g. on|off and bounded|torus:
// the first word of a pair sets it.
template <bool ModelParams::*Field>
Change ReadSwitch(const char* flag, std::vector<std::string> words, std::string_view value, bool firstSets = true) {
  // Even positions are the first words of the pairs: `bounded`, at 2 of on, off, bounded, torus,
  // counts as first. `firstSets` false turns the result round for a field named after the second
  // word, so async clears `synchronous` and sync sets it.
  const bool first = WordIndex(flag, words, value) % 2 == 0;
  return [on = first == firstSets](ModelParams& p) { p.*Field = on; };
}

constexpr int kWideRings = 24, kNarrowRings = 12;

Change ReadRings(std::string_view value) {
  return [rings = DecimalValue<int>("--rings", value, 1)](ModelParams& p) { p.rings = rings; };
}

Change ReadRounds(std::string_view value) {
  return [limit = DecimalValue<int>("--rounds", value, 1)](ModelParams& p) { p.roundLimit = limit; };
}

std::string PresetText(const ModelParams& p) {
  const Preset* preset = PresetOf(p);
  return preset == nullptr ? "" : std::string(preset->name);
}

// Names the ring count however it was set: --rings 12 shows as narrow, while --rings 9 leaves the
// column empty.
std::string ScopeText(const ModelParams& p) {
  return p.rings == kWideRings ? "wide" : p.rings == kNarrowRings ? "narrow" : "";
}

std::string DistanceText(const ModelParams& p) { return p.distance.Name(); }
std::string RingsText(const ModelParams& p) { return std::to_string(p.rings); }
std::string RoundsText(const ModelParams& p) { return std::to_string(p.roundLimit); }
std::string WidthText(const ModelParams& p) { return std::to_string(p.width); }
std::string HeightText(const ModelParams& p) { return std::to_string(p.height); }

// A seed part that is empty at the default, `text` elsewhere.
template <std::string (*Text)(const ModelParams&)>
std::string AwayFromDefault(const ModelParams& p) {
  // Compares texts, not fields, with those of a default ModelParams, so a changed default there
  // changes which points have an empty part.
  const std::string text = Text(p);
  return text == Text(ModelParams{}) ? "" : text;
}

std::string SizeText(const ModelParams& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }

// The published orders, which differ from the grid's: a change here
// changes every file written and the seed of every derived run.
constexpr const char* kColumnOrder[] = {"preset", "distance", "edge",  "scope",  "self", "model",
                                        "update", "round_limit", "width", "height", "rings"};
// There is no scope key: that setting only writes the ring count, so --scope narrow and --rings 12
// both give rings=12 and the same seed text.
constexpr const char* kSeedOrder[] = {"preset", "distance", "edge", "rings", "self", "model", "update", "round_limit", "size"};

// An entry holds the flag's name, value syntax and help, the reader, the settings it excludes, its
// columns, and its seed key and text. A column with a closed set of values also carries a function
// listing them. Entry order matters, as GridOf lays out its axes by position here. A new column or
// seed key must also go into kColumnOrder or kSeedOrder, or it will not appear.
std::vector<Setting> MakeTable() {
  return {
      {"size", "N|WxH", "Lattice of N x N agents or W x H (default 50), e.g. --size 120 or --size 37x61 or --size 50,100",
       ReadSize, {},
       {{"width", WidthText}, {"height", HeightText}},
       "size", AwayFromDefault<SizeText>},
      {"preset", "6:4|6:2:2|4:3:3|5:2.5:2.5|4.5:4.5:1|4:4:1:1",
       "Initial shares of the opinions (default 6:4), e.g. --preset 4:3:3 or --preset 6:4,4:3:3", ReadPreset, {},
       {{"preset", PresetText, [] { return Words(PresetNames(), ""); }}}, "preset", AwayFromDefault<PresetText>},
      {"distance", "nb|0|1|2|3|4",
       "Distance weight 1/d^p with p = 0..4, or nb: the four nearest neighbours only (default 4), "
       "e.g. --distance 2 or --distance 2,4",
       ReadDistance, {}, {{"distance", DistanceText, DistanceNames}}, "distance", AwayFromDefault<DistanceText>},
      {"edge", "on|off|bounded|torus",
       "Bounded lattice (on, bounded) instead of a torus (off, torus: the default); --edge alone is "
       "--edge on, e.g. --edge or --edge on,off",
       [](std::string_view v) { return ReadSwitch<&ModelParams::bounded>("--edge", {"on", "off", "bounded", "torus"}, v); },
       {}, {{"edge", [](const ModelParams& p) { return std::string(p.bounded ? "bounded" : "torus"); },
         [] { return Words({"bounded", "torus"}); }}}, "edge",
       [](const ModelParams& p) { return std::string(p.bounded ? "bounded" : ""); }},
      {"scope", "wide|narrow", "Neighbourhood of 24 rings (wide, the default) or 12 (narrow), e.g. --scope wide,narrow",
       [](std::string_view v) -> Change {
         // Writes the same field as --rings, which is why each of the two lists the other among
         // its exclusions.
         const int rings = WordIndex("--scope", {"wide", "narrow"}, v) == 0 ? kWideRings : kNarrowRings;
         return [rings](ModelParams& p) { p.rings = rings; };
       },
       {"rings"}, {{"scope", ScopeText, [] { return Words({"wide", "narrow"}, ""); }}}, nullptr, nullptr},
      {"rings", "R",
       "Rings scanned around each agent, neighbours acting up to distance R (default 24); on a torus "
       "2R must be below the lattice's shorter side, e.g. --rings 9 or --rings 6,12",
       ReadRings, {"scope"}, {{"rings", RingsText}}, "rings", AwayFromDefault<RingsText>},
      {"self", "on|off|included|removed",
       "Whether a cell's own opinion acts on it (on, included: the default; off, removed), e.g. --self on,off",
       [](std::string_view v) {
         return ReadSwitch<&ModelParams::selfActs>("--self", {"on", "off", "included", "removed"}, v);
       },
       {}, {{"self", [](const ModelParams& p) { return std::string(p.selfActs ? "included" : "removed"); },
         [] { return Words({"included", "removed"}); }}}, "self",
       [](const ModelParams& p) { return std::string(p.selfActs ? "" : "removed"); }},
      {"model", "accumulative|fraction",
       "Accumulative model (default) or fraction-size model: influence divided by the square root of "
       "the number of contributors, e.g. --model accumulative,fraction",
       [](std::string_view v) {
         return ReadSwitch<&ModelParams::accumulative>("--model", {"accumulative", "fraction"}, v);
       },
       {}, {{"model", [](const ModelParams& p) { return std::string(p.accumulative ? "accumulative" : "fraction"); },
         [] { return Words({"accumulative", "fraction"}); }}},
       "model", [](const ModelParams& p) { return std::string(p.accumulative ? "" : "fraction"); }},
      {"update", "async|sync",
       "Asynchronous updating in random order (default) or synchronous updating from the round's start, "
       "e.g. --update async,sync",
       [](std::string_view v) { return ReadSwitch<&ModelParams::synchronous>("--update", {"async", "sync"}, v, false); },
       {}, {{"update", [](const ModelParams& p) { return std::string(p.synchronous ? "sync" : "async"); },
         [] { return Words({"async", "sync"}); }}}, "update",
       [](const ModelParams& p) { return std::string(p.synchronous ? "sync" : ""); }},
      {"rounds", "N", "Round limit, any N >= 1 (default 500), e.g. --rounds 50,500", ReadRounds, {},
       {{"round_limit", RoundsText}}, "round_limit", AwayFromDefault<RoundsText>},
  };
}

// The list's items, each the change it makes to a grid point; an item that
// makes the same point as an earlier one (4,4 or on,bounded) is an error.
Axis ReadAxis(const Setting& setting, const std::string& list) {
  const std::string flag = std::string("--") + setting.name;
  Axis axis;
  std::set<std::string> made;  // the points the items make, by their columns
  std::size_t start = 0;
  while (true) {
    // The last item has no comma after it, so npos is cut down to the list's size. In 2,4 the
    // first pass takes 2, and the second finds no comma, takes 4 and returns. A list ending in a
    // comma leaves an empty last item and is refused.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    if (item.empty()) throw InputError(flag + ": empty item in the list '" + list + "'");
    axis.push_back(setting.read(item));
    // Each change is tried alone on default parameters, and the point is known by its column
    // values. So 50 and 50x50 count as the same item though they are spelt differently.
    ModelParams point;
    axis.back()(point);
    if (!made.insert(Joined(SettingsColumnValues(point), ",")).second)
      throw InputError(flag + ": '" + item + "' repeats an earlier item of the list '" + list + "'");
    if (comma == list.size()) return axis;
    start = comma + 1;
  }
}

}  // namespace

const std::vector<Setting>& SettingsTable() {
  // Built on first use and never changed, so pointers to its entries and columns hold while the
  // program runs.
  static const std::vector<Setting> table = MakeTable();
  return table;
}

const std::vector<Shorthand>& Shorthands() {
  static const std::vector<Shorthand> words{
      {"narrow", "scope", "narrow", "Same as --scope narrow, e.g. --narrow"},
      {"remove-self", "self", "off", "Same as --self off, e.g. --remove-self"},
      {"fraction", "model", "fraction", "Same as --model fraction, e.g. --fraction"},
      {"sync", "update", "sync", "Same as --update sync, e.g. --sync"},
  };
  return words;
}

const Setting* FindSetting(std::string_view name) {
  for (const Setting& setting : SettingsTable())
    if (name == setting.name) return &setting;
  return nullptr;
}

Grid GridOf(const std::vector<GivenSetting>& given, const ModelParams& base) {
  std::vector<Axis> axes(SettingsTable().size());  // empty: the setting keeps the base's value
  // Iterates by reference because the scan below compares addresses within `given`. That scan
  // looks only at the later setting's exclusions, so two settings must name each other, as scope
  // and rings do, to be refused in both orders.
  for (const GivenSetting& g : given) {
    // The later of two that set the same thing is refused.
    for (const GivenSetting* earlier = given.data(); earlier != &g; ++earlier)
      if (earlier->setting == g.setting ||
          std::ranges::any_of(g.setting->excludes, [&](std::string_view name) { return name == earlier->setting->name; }))
        throw InputError("--" + g.name + " excludes --" + earlier->name);
    // Works only for a pointer into SettingsTable(), the distance from its start being the axis's
    // place.
    const auto index = static_cast<std::size_t>(g.setting - SettingsTable().data());
    axes.at(index) = ReadAxis(*g.setting, g.values);
  }
  // Settings not given drop out; the rest stay in table order, whatever the order of the flags.
  std::erase_if(axes, [](const Axis& axis) { return axis.empty(); });
  return Grid(base, std::move(axes));
}

std::vector<const SettingColumn*> SettingsColumns() {
  std::vector<const SettingColumn*> columns;
  for (const std::string_view name : kColumnOrder)
    for (const Setting& setting : SettingsTable())
      for (const SettingColumn& column : setting.columns)
        if (name == column.name) columns.push_back(&column);
  return columns;
}

// Taken straight from kColumnOrder, so it lines up with SettingsColumns only while each name there
// has exactly one column in the table.
std::vector<std::string> SettingsColumnNames() { return {std::begin(kColumnOrder), std::end(kColumnOrder)}; }

std::vector<std::string> SettingsColumnValues(const ModelParams& params) {
  std::vector<std::string> values;
  for (const SettingColumn* column : SettingsColumns()) values.push_back(column->text(params));
  return values;
}

std::string PointText(const ModelParams& params) {
  // Parts at their defaults are left out, so the default point gives an empty text, and one that
  // differs in preset 4:3:3 and 12 rings gives preset=4:3:3;rings=12.
  std::string text;
  for (const std::string_view key : kSeedOrder)
    for (const Setting& setting : SettingsTable())
      if (setting.seedKey != nullptr && key == setting.seedKey)
        if (const std::string value = setting.seedText(params); !value.empty())
          text.append(text.empty() ? "" : ";").append(key).append("=").append(value);
  return text;
}

}  // namespace vestrel
