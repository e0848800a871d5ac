/*
 * Turns lattice text into a grid and back, for square lattices of kSide by kSide cells.
 * ReadLatticeFile fetches a bounded prefix of the file and hands it to ParseLattice, which checks
 * line by line and stops at the first fault through Fail. FormatLattice writes the same layout
 * with plain newlines.
 */
#include "batch/lattice_file.h"

#include <cstdio>

#include "batch/batch_error.h"
#include "batch/platform.h"

namespace vestrel {
namespace {

// The longest valid file: every line ended by CRLF. Reading one byte more is
// enough to see that a longer file is wrong, so even an endless input ends.
constexpr std::size_t kLongestFile = kSide * (kSide + 2);

// Line and column count from 1, like the lattice's own indices.
[[noreturn]] void Fail(const std::string& name, std::size_t line, std::size_t column, const std::string& what) {
  throw BatchError(name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

// A character as an error message shows it; control and non-ASCII bytes by code.
std::string Shown(char c) {
  if (c > ' ' && c < 0x7f) return std::string("'") + c + "'";
  char code[16];
  // Without the unsigned cast a negative char would be sign-extended and print as 0xFFFFFFE9
  // instead of 0xE9.
  std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
  return code;
}

}  // namespace

LatticeGrid ParseLattice(std::string_view text, int opinionCount, const std::string& name) {
  LatticeGrid lattice{};
  std::size_t y = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++y;
    const std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // After a final newline pos equals the text's size, so no extra empty line is counted.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);

    // Must come before the cells are stored, since y indexes the lattice.
    if (y > kSide) Fail(name, y, 1, "more than " + std::to_string(kSide) + " lines");
    // Stops at kSide to stay inside the lattice. Length is checked only afterwards, so a bad
    // character is reported ahead of a wrong length in the same line.
    for (std::size_t x = 1; x <= line.size() && x <= kSide; ++x) {
      const char c = line[x - 1];
      if (c < '0' || c > '9') Fail(name, y, x, Shown(c) + " is not a digit");
      const int opinion = c - '0';
      if (opinion < 1 || opinion > opinionCount)
        Fail(name, y, x,
             "digit " + std::to_string(opinion) + " is not an opinion of the preset (1 to " +
                 std::to_string(opinionCount) + ")");
      lattice[x][y] = static_cast<Opinion>(opinion);
    }
    if (line.size() < kSide)
      Fail(name, y, line.size() + 1,
           "line has " + std::to_string(line.size()) + " digits, expected " + std::to_string(kSide));
    if (line.size() > kSide) Fail(name, y, kSide + 1, "line is longer than " + std::to_string(kSide) + " digits");
  }
  if (y < kSide)
    Fail(name, y + 1, 1, "file ends after " + std::to_string(y) + " lines, expected " + std::to_string(kSide));
  return lattice;
}

LatticeGrid ReadLatticeFile(const std::string& path, int opinionCount) {
  std::string text;
  if (const std::error_code error = platform::ReadPrefix(path, kLongestFile + 1, text))
    throw BatchError(path + ": cannot read: " + error.message());
  return ParseLattice(text, opinionCount, path);
}

std::string FormatLattice(const LatticeGrid& lattice) {
  std::string text;
  text.reserve(kSide * (kSide + 1));
  for (int y = 1; y <= kSide; ++y) {
    // The lattice is indexed column first, so x varies fastest to write a row. An opinion must be
    // at most 9 to come out as a digit.
    for (int x = 1; x <= kSide; ++x) text += static_cast<char>('0' + lattice[x][y]);
    text += '\n';
  }
  return text;
}

}  // namespace vestrel
