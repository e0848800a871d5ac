// Doubles as text: the printf and strtod forms, which the WebAssembly build
// uses, give what std::to_chars and std::from_chars give.

#include "model/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "model/random.h"

namespace vestrel {
namespace {

// The reference text for the tests below. std::to_chars writes no terminating null, so the string
// ends at the returned pointer. 32 characters hold the shortest form of every double, at most 24,
// as in -2.2250738585072014e-308.
std::string ToChars(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The listed values sit where the form of the text is decided. std::to_chars takes the shorter of
// fixed and scientific notation, and fixed on a tie: 100 stays fixed, 1e-5 becomes 1e-05, and
// 0.000123 ties with 1.23e-04 at eight characters and stays fixed. Both zeros and the ends of the
// subnormal and normal ranges are there too.
TEST(NumberText, ShortestTextByPrintfIsToChars) {
  for (const double value : {0.0,
                             -0.0,
                             1.0,
                             4.0,
                             0.5,
                             1.5,
                             0.1,
                             0.6,
                             0.4,
                             1.0 / 3,
                             2.0 / 3,
                             0.55,
                             100.0,
                             1e15,
                             1e16,
                             123456789012345680000.0,
                             1e21,
                             1e22,
                             1e-5,
                             1e-7,
                             0.000123,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             -2.5,
                             8.25,
                             9007199254740993.0,
                             4.35e-6,
                             1234.5678})
    EXPECT_EQ(ShortestTextByPrintf(value), ToChars(value)) << ToChars(value);
  // Doubles of every magnitude from seeded bits, and shares as the model divides them.
  Random random = Random::Seeded(20261216);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random.Next();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (value != value) continue;  // NaN
    ASSERT_EQ(ShortestTextByPrintf(value), ToChars(value)) << ToChars(value);
    // The numerator is 1 to 1000 and the denominator 1000 to 5999, so a share is above 0 and at
    // most 1.
    const double share = static_cast<double>(random.Below(1000) + 1) / static_cast<double>(random.Below(5000) + 1000);
    ASSERT_EQ(ShortestTextByPrintf(share), ToChars(share)) << ToChars(share);
  }
}

// What the runner writes of a number, a flag reads back as the same number.
TEST(NumberText, EveryShortestTextReadsBack) {
  Random random = Random::Seeded(20270102);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random.Next() >> 1;  // no sign
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Skips infinities as well as NaN, about one pattern in 2048.
    if (!std::isfinite(value)) continue;
    // The second value is a multiple of 1e-10 below 1e-5, small numbers that random bits seldom
    // give.
    for (const double v : {value, static_cast<double>(random.Below(100000)) * 1e-10}) {
      // No value tested is negative, so a reader that reports success without storing a result
      // fails the comparison.
      double fast = -1, slow = -1;
      ASSERT_TRUE(ReadDecimal(ShortestText(v), fast)) << ShortestText(v);
      ASSERT_EQ(fast, v) << ShortestText(v);
      // Zero falls below this bound as well; the strtod form meets it as "0" in the next test.
      if (v >= 0x1p-1022) {  // strtod may call a subnormal result out of range
        ASSERT_TRUE(ReadDecimalByStrtod(ShortestText(v), slow)) << ShortestText(v);
        ASSERT_EQ(slow, v) << ShortestText(v);
      }
    }
  }
}

// No outcome is written beside the texts: ReadDecimal decides whether each is a number, and the
// strtod form must accept and refuse the same ones.
TEST(NumberText, ReadDecimalByStrtodIsFromChars) {
  for (const char* text :
       {"8",
        "1.5",
        ".5",
        "5.",
        "0",
        "000.250",
        "2.5000000000000001",
        "0.1000000000000000055511151231257827",
        "9007199254740993",
        "1e5",
        "1e-05",
        "2.5E+300",
        "1e",
        "1e+",
        "e5",
        ".e5",
        "1e5.5",
        "1e400",
        "1e-400",
        "-1",
        "+1",
        "",
        ".",
        "1.2.3",
        "inf",
        "nan",
        "0x10",
        "1 ",
        "4,5",
        "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"}) {
    double fast = -1, slow = -1;
    const bool read = ReadDecimal(text, fast);
    EXPECT_EQ(ReadDecimalByStrtod(text, slow), read) << '"' << text << '"';
    // A refused text has no value to compare.
    if (read) {
      // Compared as text, since == would take -0 and 0 as equal.
      EXPECT_EQ(ToChars(slow), ToChars(fast)) << text;
    }
  }
}

}  // namespace
}  // namespace vestrel
