/*
 * Checks how lattices are written as text and read back, in a form with one digit per cell and in
 * one headed "numbers" for codes above 9. The tests build a lattice, have FormatLattice spell it,
 * change the text where needed and pass it to ParseLattice, or through a scratch directory to
 * ReadLatticeFile. One parameterized suite holds spellings that must give back the same lattice;
 * another holds faulty texts whose InputError must match word for word, line and column included.
 * The last tests cover input that cannot be read or has no end.
 */
#include "experiment/lattice_file.h"

#include <gtest/gtest.h>

#include "model/input_error.h"
#include "tests/batch/scratch_dir.h"

namespace vestrel {
namespace {

// A lattice whose cell (x, y) holds 1 + (x + 2y) mod count: every column and
// row differs, so a transposed or shifted reading shows.
LatticeGrid Pattern(int count, int width = 50, int height = 50) {
  // Both indices of a lattice start at 1, so the loops run up to and including width and height.
  LatticeGrid lattice(width, height);
  // The remainder is 0 to count - 1, so cells hold 1 to count. With count 3, cell (1, 1) gets 1 +
  // 3 mod 3 = 1 and cell (2, 1) gets 1 + 4 mod 3 = 2.
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) lattice[x][y] = static_cast<Opinion>(1 + (x + 2 * y) % count);
  return lattice;
}

// Must equal the default width and height of Pattern. The messages expected further down also
// spell out 50 and the columns that follow from it, so they change with it.
constexpr int kSide = 50;

// `text` with line `line` (1-based) replaced.
std::string WithLine(std::string text, int line, const std::string& replacement) {
  // The text must have at least `line` lines: when a newline is not found, npos + 1 wraps to 0 and
  // the search starts over at the first line.
  std::size_t begin = 0;
  for (int i = 1; i < line; ++i) begin = text.find('\n', begin) + 1;
  // The length stops short of the newline, so the line keeps its ending. On an unterminated last
  // line the length is huge and replace cuts it off at the end of the text.
  return text.replace(begin, text.find('\n', begin) - begin, replacement);
}

TEST(LatticeFile, LineYIsRowYAndCharacterXIsColumnX) {
  std::string text = FormatLattice(Pattern(2));
  text = WithLine(text, 3, std::string(kSide - 1, '1') + "2");  // only (50, 3) holds 2 on line 3
  const LatticeGrid lattice = ParseLattice(text, 2, "f");
  for (int x = 1; x < kSide; ++x) EXPECT_EQ(lattice[x][3], 1) << "x " << x;
  EXPECT_EQ(lattice[kSide][3], 2);
  EXPECT_EQ(text.substr(0, 3), "212");  // (1,1), (2,1), (3,1) of the pattern
}

struct GoodCase {
  const char* name;
  // A plain function pointer, so the lambdas given for it can capture nothing.
  std::string (*spell)(const std::string& text);  // how the file spells the lattice
};
// GoogleTest finds this overload by the argument's type and shows the case by name instead of as
// raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class GoodLatticeFile : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodLatticeFile, ReadsTheLatticeItWasGiven) {
  ScratchDir dir;
  // The shapes take in a single cell, a lone column, a lone row and long thin lattices, where
  // mixing up width and height would show. Among the counts, 9 and 10 lie on either side of the
  // change from digits to numbers.
  for (const auto& [width, height] : {std::pair{50, 50}, {1, 1}, {1, 40}, {40, 1}, {7, 300}, {300, 7}})
    for (const int count : {2, 3, 4, 9, 10, 12, 255}) {
      const LatticeGrid lattice = Pattern(count, width, height);
      // The count is passed so that it decides the form, not the cells: the 1 x 1 lattice for
      // count 10 holds just a 4, yet must be spelled as numbers.
      const std::string text = GetParam().spell(FormatLattice(lattice, count));
      const std::string what =
          std::to_string(width) + " x " + std::to_string(height) + ", " + std::to_string(count) + " opinions";
      EXPECT_EQ(ParseLattice(text, count, "f"), lattice) << what;
      // Asking for the very size the text has must change nothing; sizes that disagree are among
      // the faulty cases.
      EXPECT_EQ(ParseLattice(text, count, "f", LatticeShape{width, height}), lattice) << what << ", sized";
      dir.Write("start.txt", text);  // byte for byte, carriage returns and all
      EXPECT_EQ(ReadLatticeFile(dir.Path("start.txt"), count), lattice) << what << ", from disk";
    }
}

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The case without a final newline in CRLF form drops the newline before converting. Cutting one
// character afterwards would leave a lone carriage return at the end, which is a different input.
// The last lambda turns the case names into test names, so they must be unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Spellings, GoodLatticeFile,
    testing::Values(GoodCase{"FinalNewline", [](const std::string& t) { return t; }},
                    GoodCase{"NoFinalNewline", [](const std::string& t) { return t.substr(0, t.size() - 1); }},
                    GoodCase{"Crlf", [](const std::string& t) { return Crlf(t); }},
                    GoodCase{"CrlfNoFinalNewline",
                             [](const std::string& t) { return Crlf(t.substr(0, t.size() - 1)); }}),
    [](const auto& info) { return info.param.name; });

TEST(LatticeFile, AtMostNineOpinionsAreDigitsAndMoreAreNumbersApart) {
  LatticeGrid lattice(3, 2);
  // Laid out as the file shows it, row by row, hence the swapped indices when it is copied into
  // the lattice.
  const Opinion codes[2][3] = {{1, 9, 3}, {7, 2, 5}};
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) lattice[x][y] = codes[y - 1][x - 1];
  EXPECT_EQ(FormatLattice(lattice, 9), "193\n725\n");
  EXPECT_EQ(FormatLattice(lattice), "193\n725\n");
  // The same small cells as above: a count of 10 is enough to bring in the number form.
  EXPECT_EQ(FormatLattice(lattice, 10), "numbers\n1 9 3\n7 2 5\n");
  lattice[2][1] = 12;
  lattice[3][2] = 255;
  // Without a count the cells decide: 12 and 255 need numbers, where the same call gave digits
  // before they were set.
  EXPECT_EQ(FormatLattice(lattice), "numbers\n1 12 3\n7 2 255\n");
  EXPECT_EQ(ParseLattice(FormatLattice(lattice), 255, "f"), lattice);
}

TEST(LatticeFile, NumbersMayBeApartByBlanksOrCommas) {
  LatticeGrid lattice(3, 2);
  const Opinion codes[2][3] = {{1, 12, 3}, {10, 2, 11}};
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) lattice[x][y] = codes[y - 1][x - 1];
  // The third text gathers what the number form tolerates: CRLF endings, blanks and tabs before,
  // between and after numbers, blanks around a comma, and leading zeros, with 010 read as 10.
  for (const std::string text :
       {"numbers\n1 12 3\n10 2 11", "numbers\n1,12,3\n10,2,11\n", "numbers\r\n  1 ,\t12,  3 \r\n010  2   11\t\r\n"})
    EXPECT_EQ(ParseLattice(text, 12, "f"), lattice) << text;
}

struct BadCase {
  const char* name;
  std::string text;
  int opinionCount;
  std::string message;                               // the whole error
  std::optional<LatticeShape> sized = std::nullopt;  // the size --size asks for
};
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadLatticeFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadLatticeFile, NamesTheFileLineAndColumn) {
  // An exception unrelated to InputError gets past the handler, and GoogleTest then reports the
  // test as failed.
  try {
    ParseLattice(GetParam().text, GetParam().opinionCount, "start.txt", GetParam().sized);
    FAIL() << "accepted";
  } catch (const InputError& e) {
    // The message is a std::string, so the characters are compared and not two pointers.
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

const std::string kGood = FormatLattice(Pattern(2));
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
// One line without its newline. Cases splice a fault in and drop as many characters as they add:
// "1113" + kRow.substr(4) is still 50 long, so the length is not a second fault.
const std::string kRow(kSide, '1');

INSTANTIATE_TEST_SUITE_P(
    Faults, BadLatticeFile,
    testing::Values(
        BadCase{"DigitAboveThePreset", WithLine(kGood, 7, "1113" + kRow.substr(4)), 2,
                "start.txt:7:4: digit 3 is not an opinion of the preset (1 to 2)"},
        BadCase{"Zero", WithLine(kGood, 50, kRow.substr(1) + "0"), 4,
                "start.txt:50:50: digit 0 is not an opinion of the preset (1 to 4)"},
        BadCase{"Letter", WithLine(kGood, 2, "x" + kRow.substr(1)), 2, "start.txt:2:1: 'x' is not a digit"},
        BadCase{"Blank", WithLine(kGood, 2, "1 " + kRow.substr(2)), 2, "start.txt:2:2: byte 0x20 is not a digit"},
        BadCase{"Tab", WithLine(kGood, 9, "1\t" + kRow.substr(2)), 2, "start.txt:9:2: byte 0x09 is not a digit"},
        BadCase{"TrailingTab", WithLine(kGood, 9, kRow.substr(1) + "\t"), 2,
                "start.txt:9:50: a trailing blank (byte 0x09) after the digits"},
        BadCase{"TrailingBlanks", WithLine(kGood, 3, kRow + "  "), 2,
                "start.txt:3:51: a trailing blank (byte 0x20) after the digits"},
        BadCase{"CarriageReturnsOnly", kRow + "\r" + kRow + "\r", 2,
                "start.txt:1:51: a carriage return inside the line: lines must end in LF or CRLF"},
        BadCase{"NonAscii", WithLine(kGood, 1, "\xC3\xA9" + kRow.substr(2)), 2,
                "start.txt:1:1: byte 0xC3 is not a digit"},
        BadCase{"LoneCarriageReturn", WithLine(kGood, 4, "1\r" + kRow.substr(2)), 2,
                "start.txt:4:2: a carriage return inside the line: lines must end in LF or CRLF"},
        BadCase{"ShortLine", WithLine(kGood, 5, kRow.substr(1)), 2,
                "start.txt:5:50: line has 49 digits, line 1 has 50"},
        BadCase{"EmptyLine", WithLine(kGood, 12, ""), 2, "start.txt:12:1: line has 0 digits, line 1 has 50"},
        BadCase{"LongLine", WithLine(kGood, 6, kRow + "1"), 2, "start.txt:6:51: line has 51 digits, line 1 has 50"},
        BadCase{"ShortLastLine", kGood + "11\n", 2, "start.txt:51:3: line has 2 digits, line 1 has 50"},
        BadCase{"EmptyFile", "", 2, "start.txt:1:1: the first line holds no digits"},
        BadCase{"EmptyFirstLine", "\n" + kGood, 2, "start.txt:1:1: the first line holds no digits"},
        BadCase{"ExtraBlankLine", kGood + "\n", 2, "start.txt:51:1: line has 0 digits, line 1 has 50"},
        // Read in order, the first fault of the file is its blank line 3.
        BadCase{"BlankLinesPastTheAgents",
                std::string(4097, '1') + "\n" + std::string(4097, '1') + std::string(4095 * 4098, '\n'), 2,
                "start.txt:3:1: line has 0 digits, line 1 has 4097"},
        // 4095 lines of 4097 agents fit; line 4096 goes past the most agents.
        BadCase{"TooManyAgents", Repeated(std::string(4097, '1') + "\n", 4096), 2,
                "start.txt:4096:1: more than 16777216 agents"},
        BadCase{"LineOfTooManyAgents", std::string(16777217, '1') + "\n", 2,
                "start.txt:1:16777217: more than 16777216 agents"},
        BadCase{"TallerThanSize", kGood, 2, "start.txt:50:1: more than 49 lines, but --size asks for 50 x 49",
                LatticeShape{50, 49}},
        BadCase{"WiderThanSize", kGood, 2, "start.txt:1:50: line has 50 digits, but --size asks for 49 x 50",
                LatticeShape{49, 50}},
        BadCase{"FaultBeforeTheSizeIsPassed", WithLine(kGood, 20, "x" + kRow.substr(1)) + kGood, 2,
                "start.txt:20:1: 'x' is not a digit", LatticeShape{50, 50}},
        // The number form: the line "numbers" is line 1, row y line y + 1.
        BadCase{"NumberAboveTheCount", "numbers\n1 2\n1 13\n", 12,
                "start.txt:3:3: number 13 is not an opinion of the preset (1 to 12)"},
        BadCase{"NumberZero", "numbers\n1 0\n", 12,
                "start.txt:2:3: number 0 is not an opinion of the preset (1 to 12)"},
        BadCase{"NumberPastEveryCode", "numbers\n1 99999999999999999999\n", 12,
                "start.txt:2:3: number past 65535 is not an opinion of the preset (1 to 12)"},
        BadCase{"NotANumber", "numbers\n1 2 x\n", 12, "start.txt:2:5: 'x' is not a number"},
        BadCase{"NegativeNumber", "numbers\n1 -2\n", 12, "start.txt:2:3: '-' is not a number"},
        BadCase{"TwoCommas", "numbers\n1,,2\n", 12, "start.txt:2:3: a comma without a number before it"},
        BadCase{"LeadingComma", "numbers\n, 1\n", 12, "start.txt:2:1: a comma without a number before it"},
        BadCase{"TrailingComma", "numbers\n1 2 ,\n", 12, "start.txt:2:5: a comma after the last number"},
        BadCase{"NumberCarriageReturn", "numbers\n1\r2\n", 12,
                "start.txt:2:2: a carriage return inside the line: lines must end in LF or CRLF"},
        BadCase{"FewerNumbers", "numbers\n1 2\n10\n", 12, "start.txt:3:3: line has 1 numbers, line 2 has 2"},
        BadCase{"MoreNumbers", "numbers\n1 2\n1 2 3\n", 12, "start.txt:3:5: line has 3 numbers, line 2 has 2"},
        BadCase{"NoRows", "numbers\n", 12, "start.txt:2:1: line 2 holds no numbers"},
        BadCase{"BlankFirstRow", "numbers\n \n1 2\n", 12, "start.txt:2:1: line 2 holds no numbers"},
        BadCase{"NumbersTallerThanSize", "numbers\n1 2\n3 4\n", 12,
                "start.txt:3:1: more than 1 lines, but --size asks for 2 x 1", LatticeShape{2, 1}},
        BadCase{"NumbersWiderThanSize", "numbers\n1 2 3\n", 12,
                "start.txt:2:5: line has 3 numbers, but --size asks for 2 x 1", LatticeShape{2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(LatticeFile, UnreadableFileIsNamed) {
  ScratchDir dir;
  for (const std::string& path : {dir.Path("missing.txt"), dir.Path("")}) {
    try {
      ReadLatticeFile(path, 2);
      // FAIL returns from the test, so a path that is accepted ends the loop as well.
      FAIL() << path << " accepted";
    } catch (const InputError& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. The reason after it is left open.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot read: ", 0), 0u) << e.what();
    }
  }
}

#ifndef _WIN32  // Windows has no endless device file
// The device yields zero bytes and never an end of file, so a reader that first collected the
// whole input would not return. The limit has to apply during reading.
TEST(LatticeFile, EndlessInputIsRejectedWithoutReadingItAll) {
  try {
    ReadLatticeFile("/dev/zero", 2);
    FAIL() << "accepted";
  } catch (const InputError& e) {
    // The size is the complaint expected here, without line or column, rather than one about a
    // zero byte at 1:1.
    EXPECT_EQ(std::string(e.what()), "/dev/zero: larger than any lattice file");
  }
}
#endif

}  // namespace
}  // namespace vestrel
