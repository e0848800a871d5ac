// An input error's message is one whole line whatever bytes it repeats:
// control characters by code, everything else as it was.

#include "model/input_error.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrel {
namespace {

using namespace std::string_literals;

TEST(InputError, ShowsControlCharactersByCode) {
  struct Case {
    std::string message;
    std::string shown;
  };
  for (const Case& c : {Case{"--preset: '6:4\0zz'"s, "--preset: '6:4\\x00zz'"},
                        Case{"a\nvestrel-batch: forged", "a\\x0Avestrel-batch: forged"},
                        Case{"\t\r\x1b\x1f\x7f", "\\x09\\x0D\\x1B\\x1F\\x7F"},
                        Case{" ~\\x0A caf\xc3\xa9 \xc2\x85", " ~\\x0A caf\xc3\xa9 \xc2\x85"}}) {
    const InputError error(c.message);
    EXPECT_EQ(std::string(error.what()), c.shown);
    EXPECT_EQ(ShownByCode(c.message), c.shown);
  }
}

// A message that wraps another's keeps its codes as they were.
TEST(InputError, WrappingAMessageKeepsItsCodes) {
  const InputError inner("'on\n'"s);
  EXPECT_EQ(std::string(InputError("--edge: "s + inner.what()).what()), "--edge: 'on\\x0A'");
}

}  // namespace
}  // namespace vestrel
