// Initial shares as any ratio and distance exponents as any number: read
// from the settings table's text, and named in the seed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "experiment/settings_table.h"
#include "experiment/shares.h"
#include "model/input_error.h"
#include "model/presets.h"

namespace vestrel {
namespace {

// Takes the first point of a grid over this one setting. The grid is built from the whole text
// first, so a fault in a later value of a list throws too, which some refusals below rely on.
ModelParams PointOf(const std::string& name, const std::string& value) {
  return GridOf({{FindSetting(name), value, name}}).At(0);
}

// What the tables' column `name` says of `point`.
std::string ColumnText(const ModelParams& point, const std::string& name) {
  const std::vector<std::string> names = AllSettingsColumnNames();
  const auto column = std::find(names.begin(), names.end(), name);
  // Names and values share their order, so the name's position finds its value. An unknown name
  // gives a text that no expected value matches, instead of an index past the end.
  return column == names.end() ? "(no column " + name + ")" : AllSettingsColumnValues(point)[column - names.begin()];
}

TEST(Shares, RatiosThatAPresetNamesAreThatPresetBitForBit) {
  const std::vector<std::pair<std::string, std::string>> cases{{"6:4", "6:4"},         {"3:2", "6:4"},
                                                               {"0.6:0.4", "6:4"},     {"60:40", "6:4"},
                                                               {"4:3:3", "4:3:3"},     {"8:6:6", "4:3:3"},
                                                               {"3:1:1", "6:2:2"},     {"5:2.5:2.5", "5:2.5:2.5"},
                                                               {"2:1:1", "5:2.5:2.5"}, {"4.5:4.5:1", "4.5:4.5:1"},
                                                               {"9:9:2", "4.5:4.5:1"}, {"2:2:.5:.5", "4:4:1:1"}};
  // The ratio's scale must not show: 9:9:2 is 9/20, 9/20 and 2/20, the same doubles as 4.5/10,
  // 4.5/10 and 1/10.
  for (const auto& [text, preset] : cases) {
    const ModelParams point = PointOf("shares", text);
    // An assertion that stops the test, as the next line reads through the pointer.
    ASSERT_NE(PresetOf(point), nullptr) << text;
    EXPECT_EQ(PresetOf(point)->name, preset) << text;
    EXPECT_EQ(point, PointOf("preset", preset)) << text;
    // Equal seed text matters as well as equal parameters: a ratio spelled otherwise would give
    // its runs other seeds than the preset's.
    EXPECT_EQ(PointText(point), PointText(PointOf("preset", preset))) << text;
  }
}

// `count` numbers `number` joined by ':'.
std::string Ratio(int count, const std::string& number) {
  std::string text = number;
  for (int k = 2; k <= count; ++k) text += ":" + number;
  return text;
}

TEST(Shares, OtherRatiosAreEachNumberOverTheSumRoundedOnce) {
  struct Case {
    std::string text;
    std::vector<double> shares;
    std::string named;
  };
  // The expected shares are single divisions and are compared exactly. A sum gathered from rounded
  // doubles could miss them by a last bit: 0.001:999.999 must come to 0.000001, from a sum of
  // exactly 1000.
  const std::vector<Case> cases{
      {"7:3", {0.7, 0.3}, "0.7:0.3"},
      {"0.55:0.45", {0.55, 0.45}, "0.55:0.45"},
      {"1:1:1", {1.0 / 3, 1.0 / 3, 1.0 / 3}, "0.3333333333333333:0.3333333333333333:0.3333333333333333"},
      {"1:1:1:1", {0.25, 0.25, 0.25, 0.25}, "0.25:0.25:0.25:0.25"},
      {"0.001:999.999", {0.000001, 0.999999}, "1e-06:0.999999"},
      {"007:3.000", {0.7, 0.3}, "0.7:0.3"},
      {"1e-06:0.999999", {0.000001, 0.999999}, "1e-06:0.999999"},
      {"2.5e+3:7.5E3", {0.25, 0.75}, "0.25:0.75"},
      {"1:2:3:4:5",
       {1.0 / 15, 2.0 / 15, 3.0 / 15, 4.0 / 15, 5.0 / 15},
       "0.06666666666666667:0.13333333333333333:0.2:0.26666666666666666:0.3333333333333333"},
      {Ratio(12, "1"), std::vector<double>(12, 1.0 / 12), Ratio(12, "0.08333333333333333")},
      {Ratio(255, "1"), std::vector<double>(255, 1.0 / 255), Ratio(255, "0.00392156862745098")},
  };
  for (const Case& c : cases) {
    const ModelParams point = PointOf("shares", c.text);
    // The count is settled before the shares are indexed by it.
    ASSERT_EQ(point.opinionCount, static_cast<int>(c.shares.size())) << c.text;
    for (std::size_t k = 0; k < c.shares.size(); ++k) EXPECT_EQ(point.shares[k], c.shares[k]) << c.text << " " << k;
    EXPECT_EQ(SharesText(point), c.named);
    EXPECT_EQ(ColumnText(point, "shares"), c.named);
    EXPECT_EQ(PointText(point), "shares=" + c.named);
    // The column's own text has to be accepted again, although thirds are written with 16 digits
    // and a typed number of 16 digits is refused below. Three times 0.3333333333333333 also falls
    // short of 1, yet the point must come back equal.
    EXPECT_EQ(PointOf("shares", c.named), point) << "the column reads back: " << c.named;
  }
}

TEST(Shares, AnythingButARatioOfTwoToTheMostPositiveNumbersIsRefused) {
  // The limits are met from just outside: 65536 shares against 65535, and 16 digits against 15. In
  // the ratio of sixteen numbers of 15 digits each number passes by itself and only their total is
  // too long.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"7", "names 1 shares"},
      {Ratio(65536, "1"), "names 65536 shares, not 2 to 65535"},
      {Ratio(16, "999999999999999"), "more digits in all"},
      {"7:", "is not a ratio"},
      {":3", "is not a ratio"},
      {"a:b", "is not a ratio"},
      {"-1:2", "is not a ratio"},
      {"1e:1", "is not a ratio"},
      {"1e3.5:1", "is not a ratio"},
      {"1e-999999999:1", "more than 15 digits"},
      {"1..2:1", "is not a ratio"},
      {" 1:2", "is not a ratio"},
      {"1:0", "has a share of 0"},
      {"0.0:1", "has a share of 0"},
      {"1234567890123456:1", "more than 15 digits"},
      {"0.0000000000000001:1", "more than 15 digits"}};
  for (const auto& [text, why] : cases) {
    try {
      PointOf("shares", text);
      ADD_FAILURE() << text << " was taken";
    } catch (const InputError& error) {
      // Searching backwards from position 0 can match only at the start, so this tests the prefix;
      // the reason may stand anywhere after it.
      EXPECT_EQ(std::string(error.what()).rfind("--shares: '" + text + "' ", 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
    }
  }
  // Both settings decide the initial shares, so giving the two together is refused, not settled by
  // their order.
  EXPECT_THROW(GridOf({{FindSetting("preset"), "6:4", "preset"}, {FindSetting("shares"), "7:3", "shares"}}),
               InputError);
  EXPECT_THROW(PointOf("shares", "6:4,3:2"), InputError);  // one point twice
}

TEST(Distance, AnyExponentOfAtLeastZeroAndItsName) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"1.5", "1.5"},  {"2.25", "2.25"},     {"0.1", "0.1"},     {".5", "0.5"},        {"8", "8"},
      {"2.0", "2"},    {"004", "4"},         {"0", "0"},         {"nb", "nb"},         {"1000.125", "1000.125"},
      {"1e3", "1000"}, {"0.00001", "1e-05"}, {"1e-05", "1e-05"}, {"2.5E-7", "2.5e-07"}};
  // Spellings of one number share one name, so 2.0 and 2 cannot become two points, and the name
  // read back gives the same point.
  for (const auto& [text, name] : cases) {
    const ModelParams point = PointOf("distance", text);
    EXPECT_EQ(point.distance.Name(), name) << text;
    EXPECT_EQ(PointOf("distance", name), point) << text;
  }
  // The values the window offers keep their seed text's bytes.
  EXPECT_EQ(PointText(PointOf("distance", "2.0")), "distance=2");
  // 4 is the default exponent, and a default adds nothing to the seed text however it is spelled.
  EXPECT_EQ(PointText(PointOf("distance", "4.0")), "");
  EXPECT_EQ(PointText(PointOf("distance", "1.5")), "distance=1.5");
  // The C library's number parsing would take inf, nan and 0x10, so they are refused on purpose.
  // The comma in 1,5x separates list values: 1 is sound, but 5x makes the whole list fail.
  for (const std::string text : {"-1", "1.5.2", "inf", "nan", "1e", "-1e3", "", "1,5x", "0x10"})
    EXPECT_THROW(PointOf("distance", text), InputError) << text;
}

}  // namespace
}  // namespace vestrel
