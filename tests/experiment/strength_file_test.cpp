/*
 * Checks the text form of per-agent strengths: a header and one row an agent are parsed into a
 * lattice's size and two lists of whole numbers in units of 2^-32. Formatting those lists and
 * parsing the text again must give the same strengths. The digest is taken from the numbers read,
 * not from their spelling, and faulty text raises an error that names its place.
 */
#include "experiment/strength_file.h"

#include <gtest/gtest.h>

#include "model/input_error.h"

namespace vestrel {
namespace {

const std::string kHeader = "x,y,persuasiveness,supportiveness\n";

TEST(StrengthFile, ReadsEveryAgentInAnyOrderToTheNearestUnit) {
  // Rows come shuffled, with mixed line ends and none after the last. The lists run along x first,
  // then y: agents 1,1, 2,1, 1,2 and 2,2. 255.75 is 1023/4, so 1023 * 2^30 units; 0.1 is
  // 429496729.6 units, rounded up to 429496730.
  const AgentStrengths read = ParseStrengths(kHeader + "2,1,0.5,1\r\n1,1,255.75,0\n1,2,1e-3,.25\n2,2,0.1,3", "s.csv");
  EXPECT_EQ(read.width, 2);
  EXPECT_EQ(read.height, 2);
  const std::vector<std::uint64_t> persuasiveness{std::uint64_t{1023} << 30, std::uint64_t{1} << 31, 4294967,
                                                  429496730};
  EXPECT_EQ(read.persuasiveness, persuasiveness);  // 0.001 and 0.1 to the nearest of 2^-32
  const std::vector<std::uint64_t> supportiveness{0, std::uint64_t{1} << 32, std::uint64_t{1} << 30,
                                                  std::uint64_t{3} << 32};
  EXPECT_EQ(read.supportiveness, supportiveness);
}

TEST(StrengthFile, WrittenStrengthsReadBackAsThemselves) {
  const AgentStrengths read = ParseStrengths(kHeader + "1,1,0.3,7\n2,1,1,0.123456789\n", "s.csv");
  const std::string text = FormatStrengths(read);
  AgentStrengths again = ParseStrengths(text, "again.csv");
  // The two were parsed under different file names, so the source is made equal and the comparison
  // rests on the strengths and the size.
  again.source = read.source;
  EXPECT_EQ(again, read);
  EXPECT_EQ(FormatStrengths(again), text);
}

TEST(StrengthFile, TheDigestFollowsTheStrengthsNotTheirSpelling) {
  const AgentStrengths a = ParseStrengths(kHeader + "1,1,0.5,1\n2,1,1,0\n", "a.csv");
  const AgentStrengths b = ParseStrengths(kHeader + "2,1,1.0,0.0\r\n1,1,.5,1", "b.csv");
  // 1e-9 is about 4.3 units and is kept as 4, not 0, so even so small a strength must change the
  // digest.
  const AgentStrengths c = ParseStrengths(kHeader + "1,1,0.5,1\n2,1,1,1e-9\n", "c.csv");
  EXPECT_EQ(StrengthsDigest(a), StrengthsDigest(b));
  EXPECT_NE(StrengthsDigest(a), StrengthsDigest(c));
  EXPECT_EQ(StrengthsDigest(a).size(), 16u);
}

TEST(StrengthFile, NamesTheLineAndColumnOfTheFirstFault) {
  struct Case {
    std::string text, message;
  };
  // Lines count from 1 with the header as the first, and the second number is the character where
  // the bad field starts: in 1,1,-1,1 the -1 starts at 5. The lattice's size comes from the
  // largest x and y, so the rows 1,1 and 2,2 make it 2 x 2, and 2,1 is the first agent missing.
  for (const Case& c : {
           Case{"", "s.csv:0: the first line must be"},
           Case{"x,y,p,s\n1,1,1,1\n", "s.csv:1: the first line must be x,y,persuasiveness,supportiveness"},
           Case{kHeader, "s.csv:1: no agent has strengths"},
           Case{kHeader + "1,1,1\n", "s.csv:2: a row needs four fields"},
           Case{kHeader + "1,1,1,1,1\n", "s.csv:2:7: a row has more than four fields"},
           Case{kHeader + "0,1,1,1\n", "s.csv:2:1: '0' is not a column x of at least 1"},
           Case{kHeader + "1,y,1,1\n", "s.csv:2:3: 'y' is not a row y of at least 1"},
           Case{kHeader + "1,1,-1,1\n", "s.csv:2:5: '-1' is not a strength from 0 to below 256"},
           Case{kHeader + "1,1,1,256\n", "s.csv:2:7: '256' is not a strength from 0 to below 256"},
           Case{kHeader + "1,1,1,nan\n", "s.csv:2:7: 'nan' is not a strength"},
           Case{kHeader + "1,1,1,1\n\n", "s.csv:3: a row needs four fields"},
           Case{kHeader + "1,1,1,1\n2,2,1,1\n", "s.csv: agent 2,1 of the 2 x 2 lattice has no strengths"},
           Case{kHeader + "1,1,1,1\n1,1,0,0\n", "s.csv:3: agent 1,1 has strengths on line 2 already"},
           Case{kHeader + "5000,5000,1,1\n", "s.csv:2: agent 5000,5000 lies beyond the largest lattice"},
       }) {
    try {
      ParseStrengths(c.text, "s.csv");
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const InputError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

}  // namespace
}  // namespace vestrel
