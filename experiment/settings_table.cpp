/*
 * Keeps one table that says, for each model setting, how a text value becomes a change to a
 * ModelParams, how a ModelParams turns back into text, and which columns and seed part it fills.
 * Reading runs from GridOf through ReadAxis to a setting's read function, which parses at once,
 * throws InputError on bad text, and returns a closure that edits grid points later. Writing walks
 * the same table, picks columns by publication or seed parts by place, sorts them and calls their
 * text functions. The table is a static built on first use, and pointers into it serve as identity
 * and as index, so a GivenSetting must point at one of its entries. Entry order, column places and
 * seed places are three separate orders.
 */
#include "experiment/settings_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "experiment/decimal.h"
#include "experiment/shares.h"
#include "experiment/strength_file.h"
#include "model/input_error.h"
#include "model/number_text.h"
#include "model/presets.h"

namespace vestrel {
namespace {

using Change = std::function<void(ModelParams&)>;

// The separator goes in once the text is no longer empty, so empty words at the front leave no
// separator behind, while later empty ones do: {"", "a", ""} joined by "," gives "a,".
std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words) text.append(text.empty() ? "" : separator).append(word);
  return text;
}

// The index of `value` among `words`; throws naming the flag otherwise.
int WordIndex(const char* flag, const std::vector<std::string>& words, std::string_view value) {
  // The whole word must match, case included. Callers use the index to pick from a parallel list,
  // so the order of `words` carries meaning.
  const auto found = std::find(words.begin(), words.end(), value);
  if (found == words.end())
    throw InputError(std::string(flag) + ": '" + std::string(value) + "' is not one of " + Joined(words, "|"));
  return static_cast<int>(found - words.begin());
}

// Names come in the order of kPresets, which lets the preset entry use a WordIndex result directly
// as an index into kPresets.
std::vector<std::string> PresetNames() {
  std::vector<std::string> names;
  for (const Preset& preset : kPresets) names.emplace_back(preset.name);
  return names;
}

// "nb", or an exponent: a plain decimal of at least 0.
DistanceLaw LawNamed(std::string_view name) {
  if (name == DistanceLaw::Nearest().Name()) return DistanceLaw::Nearest();
  double exponent = 0.0;
  // ReadDecimal can succeed and still leave an infinite value, so finiteness is tested as well.
  // Either failure then asks BeyondDoubles whether the text is a number outside a double's range,
  // which earns a message of its own; a null answer means the text is no exponent at all.
  if (!ReadDecimal(name, exponent) || !std::isfinite(exponent)) {
    if (const char* beyond = BeyondDoubles(name))
      throw InputError("--distance: '" + std::string(name) + "' is " + beyond +
                       " an exponent for a double (from about 4.9e-324 to 1.8e308, or 0)");
    throw InputError("--distance: '" + std::string(name) + "' is neither nb nor an exponent such as 2 or 1.5");
  }
  return DistanceLaw::Power(exponent);
}

// A seed part: `text` where it differs from the default's, else "".
SettingText AwayFromDefault(SettingText text) {
  // The comparison is between texts, not fields, so two states that print alike count as the same.
  // The default's text is worked out from a fresh ModelParams at each call, so a changed default
  // changes which points get a seed part.
  return [text](const ModelParams& p) {
    std::string value = text(p);
    return value == text(ModelParams{}) ? "" : value;
  };
}

// A switch whose flag takes `words` in pairs, the first word of a pair
// setting it; its column and its seed
// part say `on` or `off`, the seed part nothing at the default.
// Where a setting's one column and its seed part stand.
struct Places {
  // The column place counts within the column's publication, while the seed place counts across
  // all settings, so the two numbers often differ: --law has {3, 13}.
  int column;
  int seed;
};

// Needs at least two words, since the first pair also supplies what `value` returns. The words
// typed at the flag and the `on` and `off` of the column are separate: --edge on sets the field,
// and the column says "bounded".
Setting Switch(std::string name, std::string help, bool ModelParams::*field, std::vector<std::string> words,
               std::string on, std::string off, Places places, Publication since = Publication::First) {
  const SettingText text = [field, on, off](const ModelParams& p) { return p.*field ? on : off; };
  // Decides the order of the column's words, so that the default's word comes first whichever way
  // the field starts out.
  const bool byDefault = ModelParams{}.*field;
  return {
      .name = name,
      .valueForm = Joined(words, "|"),
      .help = std::move(help),
      .read = [flag = "--" + name, field, words](std::string_view value) -> Change {
        // Even positions set the field and odd ones clear it. With on, off, bounded, torus,
        // "bounded" is at 2 and sets it, "torus" is at 3 and clears it. A word added without its
        // partner would flip the meaning of those after it.
        const bool first = WordIndex(flag.c_str(), words, value) % 2 == 0;
        return [field, first](ModelParams& p) { p.*field = first; };
      },
      .value = [field, first = words[0], second = words[1]](const ModelParams& p) { return p.*field ? first : second; },
      .columns = {{.name = name,
                   .text = text,
                   .words = byDefault ? std::vector{on, off} : std::vector{off, on},
                   .since = since,
                   .place = places.column}},
      .seedKey = name,
      .seedText = AwayFromDefault(text),
      .seedPlace = places.seed};
}

// A later setting of an enum field that takes one of two values, named by
// `words` in the order of `values` (the first the default): its flag, its
// optional column and its seed part (nothing at the default).
template <typename Enum>
Setting Either(std::string name, std::string help, Enum ModelParams::*field, std::vector<std::string> words,
               std::array<Enum, 2> values, Places places) {
  // Tests against the first value alone, so whatever else the field holds reads as the second
  // word. An enum that gains a third value can no longer use this helper as it is.
  const SettingText text = [field, words, values](const ModelParams& p) {
    return words[p.*field == values[0] ? 0 : 1];
  };
  return {
      .name = name,
      .valueForm = Joined(words, "|"),
      .help = std::move(help),
      .read = [flag = "--" + name, field, words, values](std::string_view value) -> Change {
        // The word's index goes straight into the two-element array, so `words` must hold exactly
        // two words, in the order of `values`.
        const Enum chosen = values[static_cast<std::size_t>(WordIndex(flag.c_str(), words, value))];
        return [field, chosen](ModelParams& p) { p.*field = chosen; };
      },
      .value = text,
      .columns = {{.name = name, .text = text, .words = words, .since = Publication::Optional, .place = places.column}},
      .seedKey = name,
      .seedText = AwayFromDefault(text),
      .seedPlace = places.seed};
}

// `setting`, of which only one of it and the settings `names` may be given.
Setting Excluding(std::vector<std::string> names, Setting setting) {
  // GridOf looks at the exclusions of the later of two settings only. An exclusion therefore has
  // to be listed on both sides, as preset, shares and start do, or it would depend on the order of
  // the flags.
  setting.excludes = std::move(names);
  return setting;
}

// `setting`, whose flag given alone stands for `value`.
Setting TakingBare(std::string value, Setting setting) {
  setting.bare = std::move(value);
  return setting;
}

// A whole number of at least 1 in `field`, under the column and seed key `key`.
Setting Count(std::string name, std::string help, int ModelParams::*field, std::string key, Places places) {
  // The same text serves as value, column and seed part, so the number looks alike in all three.
  // The key can differ from the flag: --rounds writes the column and seed key round_limit.
  const SettingText text = [field](const ModelParams& p) { return std::to_string(p.*field); };
  return {.name = name,
          .valueForm = "N",
          .help = std::move(help),
          .read = [flag = "--" + name, field](std::string_view value) -> Change {
            // The number is parsed while the closure is being made, so a bad value throws during
            // reading and not when a grid point is changed.
            return [field, n = DecimalValue<int>(flag, value, 1)](ModelParams& p) { p.*field = n; };
          },
          .value = text,
          .columns = {{.name = key, .text = text, .kind = CellKind::Whole, .place = places.column}},
          .seedKey = key,
          .seedText = AwayFromDefault(text),
          .seedPlace = places.seed};
}

// The two ring counts that --scope stands for. ScopeText recognises a point by these same numbers,
// so --rings 12 also fills the scope column with "narrow".
constexpr int kWideRings = 24, kNarrowRings = 12;

std::string ScopeText(const ModelParams& p) {
  // With every agent acting the ring count means nothing, so a leftover 24 must not be reported as
  // "wide".
  if (p.allAgents) return "";
  return p.rings == kWideRings ? "wide" : p.rings == kNarrowRings ? "narrow" : "";
}

// The rings setting's word for every agent acting.
constexpr const char* kAllRings = "all";

// "all", or the ring count.
std::string RingsValue(const ModelParams& p) { return p.allAgents ? kAllRings : std::to_string(p.rings); }

// The rings column: the rings that act, whole numbers alone as the column
// has always held; with every agent acting, the rings that reach the
// farthest one, and the reach column says "all".
std::string RingsText(const ModelParams& p) { return std::to_string(p.allAgents ? RingsReachingAll(p) : p.rings); }
// Index 0 stands for a counted reach and 1 for all agents. The reach column offers the same list,
// so ReachText cannot give a word outside it.
const std::vector<std::string> kReachWords = {"rings", kAllRings};
std::string ReachText(const ModelParams& p) { return kReachWords[p.allAgents ? 1 : 0]; }

// A ring count of at least 1, or every agent.
Change RingsNamed(std::string_view value) {
  // Leaves the ring count as it was; the text functions look at allAgents first, so the old count
  // does not show through as the setting's value.
  if (value == kAllRings) return [](ModelParams& p) { p.allAgents = true; };
  int rings = 0;
  // from_chars stops at the first character it cannot use, so the end pointer has to be compared:
  // "12x" would otherwise pass as 12. A number too large for an int comes back as an error, and
  // "-3" parses but fails the lower bound.
  const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), rings);
  if (value.empty() || error != std::errc() || stop != value.data() + value.size() || rings < 1)
    throw InputError("--rings: '" + std::string(value) + "' is not a whole number from 1 to " +
                     std::to_string(std::numeric_limits<int>::max()) + ", nor all");
  return [rings](ModelParams& p) {
    p.rings = rings;
    // Without this a base that has every agent acting would keep doing so, and the ring count just
    // given would have no effect.
    p.allAgents = false;
  };
}

// Depends on the shares the point holds, not on the flag used, so shares typed with --shares that
// match a preset are shown under the preset's name.
std::string PresetText(const ModelParams& p) {
  const Preset* preset = PresetOf(p);
  return preset == nullptr ? "" : std::string(preset->name);
}

// The orders' words, by UpdateOrder; a word is appended for a new order, so
// that the update column keeps its words for the older ones.
const std::vector<std::string>& UpdateWords() {
  // The position of a word is the numeric value of its UpdateOrder. UpdateText casts the enum to
  // an index and the update entry casts the index back, so the enum and this list must grow
  // together.
  static const std::vector<std::string> words{"async", "sync", "random-sequential"};
  return words;
}

// at() throws std::out_of_range for an order that has no word yet, where plain indexing would read
// past the list.
std::string UpdateText(const ModelParams& p) { return UpdateWords().at(static_cast<std::size_t>(p.order)); }

std::string NoiseText(const ModelParams& p) { return ShortestText(p.noise); }

// A probability: a plain decimal from 0 to 1.
double ChanceNamed(const char* flag, std::string_view text) {
  double chance = 0.0;
  // An infinite result also fails the upper bound, so no separate test for finiteness is needed
  // here, unlike for an exponent or a temperature.
  if (!ReadDecimal(text, chance) || chance > 1.0)
    throw InputError(std::string(flag) + ": '" + std::string(text) + "' is not a probability from 0 to 1");
  return chance;
}

// "equal", "uniform", or the file the strengths were read from.
std::string StrengthsText(const ModelParams& p) {
  // Relies on givenStrengths being set whenever the kind is Given; StrengthsNamed sets the two
  // together.
  if (p.strengths == StrengthKind::Given) return p.givenStrengths->source;
  return p.strengths == StrengthKind::Equal ? "equal" : "uniform";
}
// The seed part of given strengths names their digest, so that the same
// strengths give the same seeds wherever their file lies.
std::string StrengthsSeedText(const ModelParams& p) {
  // The "file:" prefix keeps a digest apart from the word "uniform". Equal strengths, the default,
  // give no part, so no AwayFromDefault wrapper is needed.
  if (p.strengths == StrengthKind::Given) return "file:" + StrengthsDigest(*p.givenStrengths);
  return p.strengths == StrengthKind::Equal ? "" : "uniform";
}

Change StrengthsNamed(std::string_view value) {
  // The two words are tried before any file, so a file called plain "uniform" has to be given with
  // a path, such as ./uniform.
  if (value == "equal" || value == "uniform") {
    const StrengthKind kind = value == "equal" ? StrengthKind::Equal : StrengthKind::Uniform;
    return [kind](ModelParams& p) {
      p.strengths = kind;
      // Drops strengths that the base may carry from a file, so that the pointer does not outlive
      // the Given kind it belongs to.
      p.givenStrengths = nullptr;
    };
  }
  // The file is read once, when the value is parsed, so a file that cannot be used is reported
  // before any run. The grid points then share one read-only copy instead of holding their own.
  auto given = std::make_shared<AgentStrengths>(ReadStrengthFile(std::string(value)));
  // Keeps the name as it was typed, since StrengthsText returns it and reading that text again has
  // to lead to the same file.
  given->source = std::string(value);
  return [given = std::shared_ptr<const AgentStrengths>(std::move(given))](ModelParams& p) {
    p.strengths = StrengthKind::Given;
    p.givenStrengths = given;
  };
}

// "k:h", the opinion and the field's strength.
std::string FieldValue(const ModelParams& p) { return std::to_string(p.fieldOpinion) + ":" + ShortestText(p.field); }
// The same, "" without a field.
std::string FieldText(const ModelParams& p) { return p.field > 0.0 ? FieldValue(p) : ""; }

Change FieldNamed(std::string_view value) {
  const std::size_t colon = value.find(':');
  double field = 0.0;
  // The starting 0 matters, because the error code of from_chars is not looked at. For an empty k,
  // or one too large for an int, from_chars leaves the number untouched while its end pointer
  // still matches, and the test for opinion < 1 then refuses it.
  int opinion = 0;
  // Without a colon this is the whole value, as substr cuts npos to the length; the test for npos
  // comes first in the condition below. For "1:0.5", k is "1" and the rest is "0.5".
  const std::string_view k = value.substr(0, colon);
  if (colon == std::string_view::npos ||
      std::from_chars(k.data(), k.data() + k.size(), opinion).ptr != k.data() + k.size() || opinion < 1 ||
      opinion > kMostOpinions || !ReadDecimal(value.substr(colon + 1), field) || !std::isfinite(field))
    throw InputError("--field: '" + std::string(value) +
                     "' is not k:h, an opinion k and a field h >= 0, such as 1:0.5");
  // Both parts are stored even when h is 0. FieldValue then still gives back k:h, while FieldText
  // is empty, so a field of zero strength adds nothing to the seed text.
  return [opinion, field](ModelParams& p) {
    p.fieldOpinion = opinion;
    p.field = field;
  };
}

std::string TemperatureText(const ModelParams& p) { return ShortestText(p.temperature); }

// A temperature: a plain decimal of at least 0 that a double holds.
double TemperatureNamed(std::string_view text) {
  double temperature = 0.0;
  // Takes the same two steps as LawNamed: a number that a double cannot hold gets a message about
  // its range, other text one about its form.
  if (!ReadDecimal(text, temperature) || !std::isfinite(temperature)) {
    if (const char* beyond = BeyondDoubles(text))
      throw InputError("--temperature: '" + std::string(text) + "' is " + beyond + " a temperature for a double");
    throw InputError("--temperature: '" + std::string(text) + "' is not a temperature of at least 0, such as 0.5");
  }
  return temperature;
}

// The order of the entries sets how a grid nests and which axis GridOf fills, while columns and
// seed parts follow their place numbers. Places must be unique within a publication, and seed
// places across the table, as the sorts do not keep ties in order. The places run without gaps, so
// a new setting takes optional column place 10 and seed place 19.
std::vector<Setting> MakeTable() {
  const auto number = [](int ModelParams::*field) {
    return [field](const ModelParams& p) { return std::to_string(p.*field); };
  };
  return {
      {.name = "size",
       .valueForm = "N|WxH",
       .help = "Lattice of N x N agents or W x H (default 50), e.g. --size 120 or --size 37x61 or --size 50,100",
       .read = [](std::string_view value) -> Change {
         // "37x61" gives width 37 and height 61. Without an x, substr takes the whole value as the
         // width and the height copies it, so "50" is 50 by 50.
         const std::size_t x = value.find('x');
         // No side of a lattice of at most kMaxAgents agents is longer.
         constexpr int kLongestSide = static_cast<int>(kMaxAgents);
         const int width = DecimalValue<int>("--size", value.substr(0, x), 1, kLongestSide);
         const int height =
             x == std::string_view::npos ? width : DecimalValue<int>("--size", value.substr(x + 1), 1, kLongestSide);
         return [=](ModelParams& p) {
           p.width = width;
           p.height = height;
         };
       },
       .value =
           [](const ModelParams& p) {
             // A square lattice is written as one number, the short form that the flag reads. The
             // seed text spells out both sides instead, so a size of 120 becomes size=120x120
             // there.
             std::string text = std::to_string(p.width);
             if (p.height != p.width) text.append("x").append(std::to_string(p.height));
             return text;
           },
       .columns = {{.name = "width", .text = number(&ModelParams::width), .kind = CellKind::Whole, .place = 9},
                   {.name = "height", .text = number(&ModelParams::height), .kind = CellKind::Whole, .place = 10}},
       .seedKey = "size",
       .seedText = AwayFromDefault(
           [](const ModelParams& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }),
       .seedPlace = 9},
      {.name = "preset",
       .valueForm = Joined(PresetNames(), "|"),
       .help = "Initial shares of the opinions (default 6:4), e.g. --preset 4:3:3 or --preset 6:4,4:3:3",
       .read = [](std::string_view value) -> Change {
         const Preset& preset = kPresets[static_cast<std::size_t>(WordIndex("--preset", PresetNames(), value))];
         // Captures a reference to an element of kPresets itself, not to a local, so the closure
         // can be used after read returns.
         return [&preset](ModelParams& p) { UsePreset(p, preset); };
       },
       .value = PresetText,
       .excludes = {"shares", "start"},
       // Empty for shares that no preset names.
       .columns = {{.name = "preset",
                    .text = PresetText,
                    .words =
                        [] {
                          // The column can hold an empty text when no preset matches, so the empty
                          // word has to be in the list as well.
                          std::vector<std::string> words = PresetNames();
                          words.emplace_back();
                          return words;
                        }(),
                    .place = 1}},
       .seedKey = "preset",
       .seedText = AwayFromDefault(PresetText),
       .seedPlace = 1},
      {.name = "shares",
       .valueForm = "A:B[:C[:D]]",
       .help = "Initial shares of the opinions as any ratio of 2 to 65535 positive numbers; shares a preset names "
               "play exactly as it, e.g. --shares 7:3 or --shares 0.55:0.45,1:1:1",
       .read = [](std::string_view value) -> Change {
         // A scratch object takes the parsed shares, so bad ones throw here. The closure then
         // copies just the opinion count and the shares, which must change together, and leaves
         // the point's other settings alone.
         ModelParams shares;
         UseShares(shares, "--shares", value);
         return [shares](ModelParams& p) {
           p.opinionCount = shares.opinionCount;
           p.shares = shares.shares;
         };
       },
       .value = SharesText,
       .excludes = {"preset", "start"},
       .columns = {{.name = "shares", .text = SharesText, .since = Publication::Added, .place = 1}},
       // Shares a preset names have its part of the seed text.
       .seedKey = "shares",
       .seedText = [](const ModelParams& p) { return PresetOf(p) == nullptr ? SharesText(p) : ""; },
       .seedPlace = 10},
      Excluding({"preset", "shares"},
                Either("start",
                       "The start lattice: drawn by the shares (shares, the default), or every agent an opinion of its "
                       "own, agent s = x + (y - 1) W holding opinion s, with no draw (distinct: W x H opinions, up to "
                       "65535), e.g. --start distinct",
                       &ModelParams::start, {"shares", "distinct"}, {StartKind::Shares, StartKind::Distinct}, {8, 17})),
      {.name = "distance",
       .valueForm = "P|nb",
       .help = "Distance weight 1/d^P (see --law) for any exponent P >= 0, or nb: the four nearest neighbours "
               "only (default 4), e.g. --distance 2 or --distance 1.5 or --distance 0.5,1,nb",
       .read = [](std::string_view value) -> Change {
         return [law = LawNamed(value)](ModelParams& p) { p.distance = law; };
       },
       .value = [](const ModelParams& p) { return p.distance.Name(); },
       // Words for the laws the window offers; the column holds any other exponent too.
       .columns = {{.name = "distance",
                    .text = [](const ModelParams& p) { return p.distance.Name(); },
                    .words = {"nb", "0", "1", "2", "3", "4"},
                    .kind = CellKind::NumberOrWord,
                    .place = 2}},
       .seedKey = "distance",
       .seedText = AwayFromDefault([](const ModelParams& p) { return p.distance.Name(); }),
       .seedPlace = 2},
      TakingBare("on", Switch("edge",
                              "Bounded lattice (on, bounded) instead of a torus (off, torus: the default); --edge "
                              "alone is --edge on, e.g. --edge or --edge on,off",
                              &ModelParams::bounded, {"on", "off", "bounded", "torus"}, "bounded", "torus", {3, 3})),
      {.name = "scope",
       .valueForm = "wide|narrow",
       .help = "Neighbourhood of 24 rings (wide, the default) or 12 (narrow), e.g. --scope wide,narrow",
       .read = [](std::string_view value) -> Change {
         // Sets the same two fields as --rings, which is why the two exclude each other. This
         // entry has no seed key: narrow shows up in the seed text as rings=12.
         const int rings = WordIndex("--scope", {"wide", "narrow"}, value) == 0 ? kWideRings : kNarrowRings;
         return [rings](ModelParams& p) {
           p.rings = rings;
           p.allAgents = false;
         };
       },
       .value = ScopeText,
       .excludes = {"rings"},
       // Empty for other ring counts; the rings column tells them.
       .columns = {{.name = "scope", .text = ScopeText, .words = {"wide", "narrow", ""}, .place = 4}}},
      {.name = "rings",
       .valueForm = "R|all",
       .help = "Neighbours acting up to distance R (default 24), in rings or as a Euclidean radius (see --metric); "
               "on a torus 2R must be below the lattice's shorter side; all: every agent of the lattice, on a "
               "torus each once by its nearest image, e.g. --rings 9 or --rings 6,12 or --rings all",
       .read = RingsNamed,
       .value = RingsValue,
       .excludes = {"scope"},
       .columns =
           {{.name = "rings", .text = RingsText, .kind = CellKind::Whole, .place = 11},
            {.name = "reach", .text = ReachText, .words = kReachWords, .since = Publication::Optional, .place = 5}},
       .seedKey = "rings",
       // Every agent acting never had a seed before, whatever the ring count.
       .seedText =
           [](const ModelParams& p) { return p.allAgents ? std::string(kAllRings) : AwayFromDefault(RingsValue)(p); },
       .seedPlace = 4},
      Switch("self",
             "Whether a cell's own opinion acts on it (on, included: the default; off, removed), e.g. --self on,off",
             &ModelParams::selfActs, {"on", "off", "included", "removed"}, "included", "removed", {5, 5}),
      Switch("model",
             "Accumulative model (default) or fraction-size model: influence divided by the square root of "
             "the number of contributors, e.g. --model accumulative,fraction",
             &ModelParams::accumulative, {"accumulative", "fraction"}, "accumulative", "fraction", {6, 6}),
      {.name = "update",
       .valueForm = Joined(UpdateWords(), "|"),
       .help = "Asynchronous updating in random order (default), synchronous updating from the round's start, or "
               "random-sequential: W x H updates of agents drawn at random with repetition, e.g. --update "
               "async,sync,random-sequential",
       .read = [](std::string_view value) -> Change {
         // The cast is valid because WordIndex returns a position in UpdateWords, whose order is
         // that of the enum.
         return [order = static_cast<UpdateOrder>(WordIndex("--update", UpdateWords(), value))](ModelParams& p) {
           p.order = order;
         };
       },
       .value = UpdateText,
       .columns = {{.name = "update", .text = UpdateText, .words = UpdateWords(), .place = 7}},
       .seedKey = "update",
       .seedText = AwayFromDefault(UpdateText),
       .seedPlace = 7},
      Count("rounds", "Round limit, any N >= 1 (default 500), e.g. --rounds 50,500", &ModelParams::roundLimit,
            "round_limit", {8, 8}),
      {.name = "noise",
       .valueForm = "P",
       .help = "Chance from 0 to 1 that an update takes a uniformly random opinion instead of the leading one "
               "(default 0), e.g. --noise 0.01 or --noise 0,0.05,0.1",
       .read = [](std::string_view value) -> Change {
         return [chance = ChanceNamed("--noise", value)](ModelParams& p) { p.noise = chance; };
       },
       .value = NoiseText,
       .columns =
           {{.name = "noise", .text = NoiseText, .kind = CellKind::Real, .since = Publication::Optional, .place = 1}},
       .seedKey = "noise",
       .seedText = AwayFromDefault(NoiseText),
       .seedPlace = 11},
      {.name = "temperature",
       .valueForm = "T",
       .help = "Social temperature T >= 0 (default 0: always the leading opinion); above 0 an update takes "
               "opinion k with a chance proportional to exp(influence of k / T), and only the round limit "
               "ends a run, e.g. --temperature 0.5 or --temperature 0,1,2,4",
       .read = [](std::string_view value) -> Change {
         return [temperature = TemperatureNamed(value)](ModelParams& p) { p.temperature = temperature; };
       },
       .value = TemperatureText,
       .columns = {{.name = "temperature",
                    .text = TemperatureText,
                    .kind = CellKind::Real,
                    .since = Publication::Optional,
                    .place = 2}},
       .seedKey = "temperature",
       .seedText = AwayFromDefault(TemperatureText),
       .seedPlace = 12},
      Either("law",
             "How a neighbour's weight falls with the distance exponent P: 1/d^P, the self weight 1/0.84^P "
             "(power, the default), or 1/(1 + d^P), the self weight 1 (one-plus), e.g. --law one-plus",
             &ModelParams::law, {"power", "one-plus"}, {LawForm::Power, LawForm::OnePlus}, {3, 13}),
      Either("metric",
             "How far apart two agents are: |dx| + |dy| in rings (manhattan, the default) or sqrt(dx^2 + dy^2) "
             "(euclidean), every agent within R acting with the weight of its distance; nb stays the four "
             "nearest neighbours, e.g. --metric euclidean or --metric manhattan,euclidean",
             &ModelParams::metric, {"manhattan", "euclidean"}, {Metric::Manhattan, Metric::Euclidean}, {4, 14}),
      {.name = "strengths",
       .valueForm = "equal|uniform|FILE",
       .help = "Agents' persuasiveness (on other opinions) and supportiveness (on their own): all 1 (equal, the "
               "default), each drawn uniformly from [0, 1) at the start (uniform), or given per agent by a CSV "
               "file x,y,persuasiveness,supportiveness, e.g. --strengths uniform or --strengths leader.csv",
       .read = StrengthsNamed,
       .value = StrengthsText,
       .columns = {{.name = "strengths",
                    .text = StrengthsText,
                    .words = {"equal", "uniform"},
                    .since = Publication::Optional,
                    .place = 6}},
       .seedKey = "strengths",
       .seedText = StrengthsSeedText,
       .seedPlace = 15},
      {.name = "field",
       .valueForm = "k:h",
       .help = "An external field: h >= 0 added to the influence of opinion k on every agent (default none), "
               "e.g. --field 1:0.5 or --field 1:0,1:0.5,1:1",
       .read = FieldNamed,
       .value = FieldValue,
       .columns = {{.name = "field", .text = FieldText, .since = Publication::Optional, .place = 7}},
       .seedKey = "field",
       .seedText = FieldText,
       .seedPlace = 16},
      TakingBare("on", Switch("ratchet",
                              "Whether an opinion no agent holds any more is gone for good (on): an update takes "
                              "only opinions held at its moment (synchronous: at the round's start), noise and "
                              "temperature included, and a consensus ends a run at any temperature (default off); "
                              "--ratchet alone is --ratchet on, e.g. --ratchet or --ratchet off,on",
                              &ModelParams::ratchet, {"on", "off"}, "on", "off", {9, 18}, Publication::Optional)),
  };
}

// The list's items, each the change it makes to a grid point; an item that
// makes the same point as an earlier one (4,4 or on,bounded) is an error.
Axis ReadAxis(const Setting& setting, const std::string& list) {
  const std::string flag = "--" + setting.name;
  Axis axis;
  std::set<std::string> made;  // the points the items make, by their columns
  // Texts are compared and not the typed items, so different spellings of one value are caught: in
  // --size 50,50x50 the second item is refused, and so it is in --field 1:0,2:0, as a field of
  // zero strength has an empty column.
  std::size_t start = 0;
  while (true) {
    // find returns npos after the last comma; min turns that into the list's length, which also
    // marks the last item.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    // Catches an empty list, a doubled comma and a trailing one. For "4," the second round starts
    // at 2, the list's length, where substr is still allowed and yields "". An axis that is
    // returned therefore has at least one item.
    if (item.empty()) throw InputError(flag + ": empty item in the list '" + list + "'");
    axis.push_back(setting.read(item));
    // Starts from the defaults rather than the grid's base, so the check compares what the items
    // do on their own.
    ModelParams point;
    axis.back()(point);
    if (!made.insert(Joined(AllSettingsColumnValues(point), ",")).second)
      throw InputError(flag + ": '" + item + "' repeats an earlier item of the list '" + list + "'");
    if (comma == list.size()) return axis;
    start = comma + 1;
  }
}

}  // namespace

const std::vector<Setting>& SettingsTable() {
  // Built once, on the first call, and not changed afterwards. Setting and column pointers handed
  // out by the functions here stay valid because the vector does not grow or move.
  static const std::vector<Setting> table = MakeTable();
  return table;
}

const std::vector<Shorthand>& Shorthands() {
  // The setting must name a table entry and the value a word which that entry reads; nothing here
  // checks either.
  static const std::vector<Shorthand> words{
      {"narrow", "scope", "narrow", "Same as --scope narrow, e.g. --narrow"},
      {"remove-self", "self", "off", "Same as --self off, e.g. --remove-self"},
      {"fraction", "model", "fraction", "Same as --model fraction, e.g. --fraction"},
      {"sync", "update", "sync", "Same as --update sync, e.g. --sync"},
  };
  return words;
}

// Knows the settings' own names and no shorthands, so "narrow" gives null. The pointer it returns
// is the kind GridOf needs, since it points into the table.
const Setting* FindSetting(std::string_view name) {
  for (const Setting& setting : SettingsTable())
    if (name == setting.name) return &setting;
  return nullptr;
}

bool Gives(const std::vector<GivenSetting>& given, std::string_view name) {
  return std::any_of(given.begin(), given.end(), [&](const GivenSetting& g) { return g.setting->name == name; });
}

Grid GridOf(const std::vector<GivenSetting>& given, const ModelParams& base) {
  // One slot per table entry, so the axes end up in table order however the flags were ordered.
  std::vector<Axis> axes(SettingsTable().size());  // empty: the setting keeps the base's value
  // Conflicts are looked for before this setting's own list is read. A shorthand points at the
  // setting it stands for, so --scope wide followed by --narrow is the same setting twice and is
  // refused, with the names as they were given.
  for (const GivenSetting& g : given) {
    // The later of two that set the same thing is refused.
    for (const GivenSetting* earlier = given.data(); earlier != &g; ++earlier)
      if (earlier->setting == g.setting ||
          std::any_of(g.setting->excludes.begin(), g.setting->excludes.end(),
                      [&](std::string_view name) { return name == earlier->setting->name; }))
        throw InputError("--" + g.name + " excludes --" + earlier->name);
    // Pointer subtraction gives the index, which is meaningful only for a pointer into
    // SettingsTable(); a pointer to a copy of a Setting would give a wrong one.
    const auto index = static_cast<std::size_t>(g.setting - SettingsTable().data());
    axes.at(index) = ReadAxis(*g.setting, g.values);
  }
  // ReadAxis does not return an empty axis, so this removes just the settings that were not given.
  // It has to wait until the loop is done, as removing a slot earlier would shift the indexes; the
  // order of the rest is kept.
  std::erase_if(axes, [](const Axis& axis) { return axis.empty(); });
  return Grid(base, std::move(axes));
}

namespace {

// The columns of one publication, in their places.
std::vector<const SettingColumn*> ColumnsSince(Publication since) {
  // Collects pointers into the static table, so the result may be kept, but the columns belong to
  // the table.
  std::vector<const SettingColumn*> columns;
  for (const Setting& setting : SettingsTable())
    for (const SettingColumn& column : setting.columns)
      if (column.since == since) columns.push_back(&column);
  // (Not std::ranges: the web page's standard library lacks it.)
  std::sort(columns.begin(), columns.end(), [](const auto* a, const auto* b) { return a->place < b->place; });
  return columns;
}

std::vector<const SettingColumn*> AllSettingsColumns() {
  // First, then added, then optional columns. Names and values both come from this list, so entry
  // i of one belongs to entry i of the other, and ReadAxis uses the values to tell points apart.
  std::vector<const SettingColumn*> columns = SettingsColumns();
  for (const SettingColumn* column : AddedSettingsColumns()) columns.push_back(column);
  for (const SettingColumn* column : OptionalSettingsColumns()) columns.push_back(column);
  return columns;
}

}  // namespace

std::vector<const SettingColumn*> SettingsColumns() { return ColumnsSince(Publication::First); }
std::vector<const SettingColumn*> AddedSettingsColumns() { return ColumnsSince(Publication::Added); }
std::vector<const SettingColumn*> OptionalSettingsColumns() { return ColumnsSince(Publication::Optional); }

std::vector<const SettingColumn*> OptionalSettingsColumns(const Grid& grid) {
  std::vector<const SettingColumn*> columns = OptionalSettingsColumns();
  // Drops a column when no value in the grid differs from the default in it; the columns that stay
  // keep their order by place.
  std::erase_if(columns, [&grid](const SettingColumn* column) {
    return !grid.AnyValue([column](const ModelParams& p) { return DiffersFromDefault(*column, p); });
  });
  return columns;
}

bool DiffersFromDefault(const SettingColumn& column, const ModelParams& params) {
  // Works on the printed text, so a default value given explicitly, such as --temperature 0, does
  // not count as a difference.
  return column.text(params) != column.text(ModelParams{});
}

std::vector<std::string> AllSettingsColumnNames() {
  std::vector<std::string> names;
  for (const SettingColumn* column : AllSettingsColumns()) names.push_back(column->name);
  return names;
}

std::vector<std::string> AllSettingsColumnValues(const ModelParams& params) {
  std::vector<std::string> values;
  for (const SettingColumn* column : AllSettingsColumns()) values.push_back(column->text(params));
  return values;
}

std::string PointText(const ModelParams& params) {
  std::vector<const Setting*> parts;
  // A seed place of 0 means that the setting has no part of its own; scope is such a setting,
  // covered by the part of rings.
  for (const Setting& setting : SettingsTable())
    if (setting.seedPlace > 0) parts.push_back(&setting);
  std::sort(parts.begin(), parts.end(), [](const auto* a, const auto* b) { return a->seedPlace < b->seedPlace; });
  // Parts whose text is empty are left out with their key, so a point with all defaults gives "".
  // A 37 by 61 lattice with synchronous updating gives "update=sync;size=37x61", because update
  // has seed place 7 and size 9. Changing a key, a place or a value's text changes the seed text
  // of existing points.
  std::string text;
  for (const Setting* setting : parts)
    if (const std::string value = setting->seedText(params); !value.empty())
      text.append(text.empty() ? "" : ";").append(setting->seedKey).append("=").append(value);
  return text;
}

}  // namespace vestrel
