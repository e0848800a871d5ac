// The settings table as a registry: every entry's places in the published
// orders, and every value its columns write read back through its flag.
#include "experiment/settings_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vestrel {
namespace {

// The places a list of entries takes must be 1..n, each once: an entry
// given a place already taken, or a gap, would move published columns.
void ExpectPlacesOneToN(std::vector<int> places, const std::string& what) {
  std::ranges::sort(places);
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1) << what;
}

TEST(SettingsTable, EveryColumnAndSeedPartHasAPlaceOfItsOwn) {
  std::map<Publication, std::vector<int>> columnPlaces;
  std::vector<int> seedPlaces;
  std::set<std::string> names, keys;
  for (const Setting& setting : SettingsTable()) {
    for (const SettingColumn& column : setting.columns) {
      columnPlaces[column.since].push_back(column.place);
      EXPECT_TRUE(names.insert(column.name).second) << "two columns named " << column.name;
    }
    EXPECT_EQ(setting.seedPlace > 0, !setting.seedKey.empty()) << setting.name;
    if (setting.seedPlace > 0) {
      seedPlaces.push_back(setting.seedPlace);
      EXPECT_TRUE(keys.insert(setting.seedKey).second) << "two seed parts keyed " << setting.seedKey;
    }
  }
  ExpectPlacesOneToN(columnPlaces[Publication::First], "the first tables' columns");
  ExpectPlacesOneToN(columnPlaces[Publication::Added], "the columns added after them");
  ExpectPlacesOneToN(columnPlaces[Publication::Optional], "the columns of later settings");
  ExpectPlacesOneToN(seedPlaces, "the seed parts");
}

// The published orders themselves: a change here changes every file written
// and the seed of every derived run.
TEST(SettingsTable, PublishedOrdersStayAsTheyWere) {
  const auto names = [](const std::vector<const SettingColumn*>& columns) {
    std::vector<std::string> list;
    for (const SettingColumn* column : columns) list.push_back(column->name);
    return list;
  };
  EXPECT_EQ(names(SettingsColumns()), (std::vector<std::string>{"preset", "distance", "edge", "scope", "self", "model",
                                                                "update", "round_limit", "width", "height", "rings"}));
  EXPECT_EQ(names(AddedSettingsColumns()), std::vector<std::string>{"shares"});
  ModelParams away;
  away.width = 9;
  away.rings = 3;
  away.noise = 0.5;
  away.bounded = true;
  away.order = UpdateOrder::Synchronous;
  away.selfActs = away.accumulative = false;
  away.roundLimit = 7;
  away.distance = DistanceLaw::Power(2);
  EXPECT_EQ(PointText(away),
            "distance=2;edge=bounded;rings=3;self=removed;model=fraction;update=sync;round_limit=7;size=9x50;"
            "noise=0.5");
}

// Each update word reads as its order and is the order's column text; the
// seed part is empty at the default, so that the seeds of the two older
// orders stay as published, and the column keeps their words first.
TEST(SettingsTable, EveryUpdateOrderHasItsWordColumnAndSeedPart) {
  const Setting& update = *FindSetting("update");
  struct Case {
    const char* word;
    UpdateOrder order;
    const char* seedText;
  };
  for (const Case& c :
       {Case{"async", UpdateOrder::Asynchronous, ""}, Case{"sync", UpdateOrder::Synchronous, "update=sync"},
        Case{"random-sequential", UpdateOrder::RandomSequential, "update=random-sequential"}}) {
    const ModelParams point = GridOf({{&update, c.word, "update"}}).At(0);
    EXPECT_EQ(point.order, c.order) << c.word;
    EXPECT_EQ(update.value(point), c.word);
    EXPECT_EQ(update.columns.at(0).text(point), c.word);
    EXPECT_EQ(PointText(point), c.seedText);
  }
  EXPECT_EQ(update.columns.at(0).words, (std::vector<std::string>{"async", "sync", "random-sequential"}));
  EXPECT_EQ(update.valueForm, "async|sync|random-sequential");
}

// Every agent acting, the Euclidean metric and a distinct start: seed parts
// and columns of their own, nothing at the defaults, and the rings column
// still a whole number.
TEST(SettingsTable, EveryAgentTheMetricAndADistinctStartSayWhatTheyAre) {
  const auto point = [](std::vector<std::pair<std::string, std::string>> given) {
    std::vector<GivenSetting> settings;
    for (const auto& [name, text] : given) settings.push_back({FindSetting(name), text, name});
    return GridOf(settings).At(0);
  };
  const ModelParams all = point({{"rings", "all"}, {"size", "41"}, {"edge", "on"}});
  EXPECT_EQ(PointText(all), "edge=bounded;rings=all;size=41x41");
  const ModelParams euclidean = point({{"metric", "euclidean"}, {"rings", "all"}});
  EXPECT_EQ(PointText(euclidean), "rings=all;metric=euclidean");
  EXPECT_EQ(PointText(point({{"metric", "manhattan"}, {"rings", "24"}})), "");
  const auto column = [](const ModelParams& p, const std::string& name) {
    const std::vector<std::string> names = AllSettingsColumnNames(), values = AllSettingsColumnValues(p);
    return values[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
  };
  EXPECT_EQ(column(all, "rings"), "80");
  EXPECT_EQ(column(all, "reach"), "all");
  EXPECT_EQ(column(all, "scope"), "");
  EXPECT_EQ(column(euclidean, "rings"), "36");  // half way round 50 x 50: sqrt(25^2 + 25^2), rounded up
  EXPECT_EQ(column(euclidean, "metric"), "euclidean");
  EXPECT_EQ(column(ModelParams{}, "reach"), "rings");
  EXPECT_EQ(column(ModelParams{}, "metric"), "manhattan");
  // A distinct start: an opinion an agent of whatever size the point has,
  // and no shares; its seed part and the ratchet's take the places after
  // every earlier setting's.
  const ModelParams distinct = point({{"size", "12x7"}, {"start", "distinct"}, {"ratchet", "on"}});
  EXPECT_EQ(distinct.opinionCount, 84);
  EXPECT_TRUE(distinct.ratchet);
  EXPECT_EQ(PointText(distinct), "size=12x7;start=distinct;ratchet=on");
  EXPECT_EQ(column(distinct, "shares"), "");
  EXPECT_EQ(column(distinct, "preset"), "");
  EXPECT_EQ(column(distinct, "start"), "distinct");
  EXPECT_EQ(
      GridOf({{FindSetting("size"), "5x1,12x7", "size"}, {FindSetting("start"), "distinct", "start"}}).MostOpinions(),
      84);
  // A ring count after all, in a list, is a point of its own.
  EXPECT_FALSE(point({{"rings", "24"}}).allAgents);
  EXPECT_EQ(GridOf({{FindSetting("rings"), "all,24", "rings"}}).Size(), 2);
}

// What a column says of a point, its setting's value makes again: points of
// every setting away from its default, numbers in scientific form, shares
// of more than 15 digits and sizes of either shape among them.
TEST(SettingsTable, EverySettingsValueReadsBackAsThePoint) {
  const std::vector<std::pair<std::string, std::string>> given{
      {"size", "37x61"},       {"size", "12"},           {"preset", "4:3:3"},
      {"shares", "1:1:1"},     {"shares", "1:99999"},    {"distance", "nb"},
      {"distance", "0.00001"}, {"distance", "1000.125"}, {"edge", "bounded"},
      {"scope", "narrow"},     {"rings", "7"},           {"self", "removed"},
      {"model", "fraction"},   {"update", "sync"},       {"rounds", "42"},
      {"noise", "0.00002"},    {"noise", "1"},           {"noise", "0.1"},
      {"rings", "all"},        {"metric", "euclidean"},  {"update", "random-sequential"},
      {"temperature", "0.25"}, {"law", "one-plus"},      {"strengths", "uniform"},
      {"field", "2:0.125"},    {"start", "distinct"},    {"ratchet", "on"}};
  for (const auto& [name, text] : given) {
    const Setting& setting = *FindSetting(name);
    const ModelParams point = GridOf({{&setting, text, name}}).At(0);
    const std::string value = setting.value(point);
    ASSERT_FALSE(value.empty()) << name << " " << text;
    const ModelParams again = GridOf({{&setting, value, name}}).At(0);
    EXPECT_EQ(AllSettingsColumnValues(again), AllSettingsColumnValues(point)) << name << " " << text << " as " << value;
    EXPECT_EQ(PointText(again), PointText(point)) << name << " " << text << " as " << value;
  }
  for (const Setting& setting : SettingsTable()) {
    const std::string byDefault = setting.value(ModelParams{});
    EXPECT_EQ(GridOf({{&setting, byDefault, setting.name}}).At(0), ModelParams{}) << setting.name;
  }
}

}  // namespace
}  // namespace vestrel
