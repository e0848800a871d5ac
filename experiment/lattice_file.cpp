#include "experiment/lattice_file.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "experiment/platform.h"
#include "model/input_error.h"
#include "model/params.h"

namespace vestrel {
namespace {

// The longest valid file of each form: the most agents, one to a line, each
// line ended by CRLF; in the number form each a code of three digits. Reading
// one byte more than the longer is enough to see that a file is wrong, so
// even an endless input ends.
constexpr std::size_t kLongestDigitFile = 3 * static_cast<std::size_t>(kMaxAgents);
constexpr std::size_t kLongestNumberFile = 5 * static_cast<std::size_t>(kMaxAgents) + kNumberFormLine.size() + 2;

// The largest code a digit stands for.
constexpr int kLargestDigit = 9;

[[noreturn]] void Fail(const std::string& name, std::size_t line, std::size_t column, const std::string& what) {
  throw InputError(name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

// A character as an error message shows it; control and non-ASCII bytes by code.
std::string Shown(char c) {
  if (c > ' ' && c < 0x7f) return std::string("'") + c + "'";
  char code[16];
  std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
  return code;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Each line without its end: '\n', or CRLF.
std::string_view LineAt(std::string_view text, std::size_t pos) {
  std::string_view line = text.substr(pos, std::min(text.find('\n', pos), text.size()) - pos);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// What a row's reading is held to: file line `at` of file `name`, codes
// 1..opinions, and at most `most` cells, past which tooMany(cells in the
// line) says what is wrong.
struct RowRules {
  const std::string& name;
  std::size_t at;
  int opinions;
  std::size_t most;
  std::function<std::string(std::size_t)> tooMany;
};

void Refuse(const RowRules& rules, std::size_t column, const std::string& what) {
  Fail(rules.name, rules.at, column, what);
}

// Refuses a code that is no opinion, named as a `kind` ("digit", "number").
void CheckOpinion(const RowRules& rules, std::size_t column, int code, const char* kind) {
  if (code < 1 || code > rules.opinions)
    Refuse(rules, column,
           std::string(kind) + " " +
               (code > kMostOpinions ? "past " + std::to_string(kMostOpinions) : std::to_string(code)) +
               " is not an opinion of the preset (1 to " + std::to_string(rules.opinions) + ")");
}

// A row's cells, and for each its column in the line.
struct Row {
  std::vector<Opinion> cells;
  std::vector<std::size_t> columns;
};

Row DigitRow(std::string_view line, const RowRules& rules) {
  Row row;
  for (std::size_t x = 1; x <= line.size(); ++x) {
    if (x > rules.most) Refuse(rules, x, rules.tooMany(line.size()));
    const char c = line[x - 1];
    if (c == '\r') Refuse(rules, x, "a carriage return inside the line: lines must end in LF or CRLF");
    if (Blank(c) && line.find_first_not_of(" \t", x - 1) == std::string_view::npos)
      Refuse(rules, x, "a trailing blank (" + Shown(c) + ") after the digits");
    if (!Digit(c)) Refuse(rules, x, Shown(c) + " is not a digit");
    CheckOpinion(rules, x, c - '0', "digit");
    row.cells.push_back(static_cast<Opinion>(c - '0'));
    row.columns.push_back(x);
  }
  return row;
}

// The whole numbers of a line: the count of runs of digits.
std::size_t NumbersIn(std::string_view line) {
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < line.size(); ++i) numbers += Digit(line[i]) && (i == 0 || !Digit(line[i - 1]));
  return numbers;
}

// Whole numbers apart by blanks, or by a comma with blanks around it or not.
Row NumberRow(std::string_view line, const RowRules& rules) {
  Row row;
  bool comma = false;  // since the last number
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (Blank(c)) {
      ++i;
    } else if (c == ',') {
      if (row.cells.empty() || comma) Refuse(rules, i + 1, "a comma without a number before it");
      comma = true;
      ++i;
    } else if (c == '\r') {
      Refuse(rules, i + 1, "a carriage return inside the line: lines must end in LF or CRLF");
    } else if (!Digit(c)) {
      Refuse(rules, i + 1, Shown(c) + " is not a number");
    } else {
      if (row.cells.size() == rules.most) Refuse(rules, i + 1, rules.tooMany(NumbersIn(line)));
      const std::size_t column = i + 1;
      int code = 0;
      // Past every opinion the code need only stay past them.
      for (; i < line.size() && Digit(line[i]); ++i) code = std::min(code * 10 + (line[i] - '0'), kMostOpinions + 1);
      CheckOpinion(rules, column, code, "number");
      row.cells.push_back(static_cast<Opinion>(code));
      row.columns.push_back(column);
      comma = false;
    }
  }
  if (comma) Refuse(rules, line.rfind(',') + 1, "a comma after the last number");
  return row;
}

// How a form spells its rows: a digit a cell, or numbers apart.
struct Form {
  std::string unit;       // "digits", "numbers"
  std::size_t firstLine;  // the line of row 1
  Row (*read)(std::string_view line, const RowRules& rules);
  std::size_t longest;  // the longest valid file
};

const Form kDigitForm{"digits", 1, DigitRow, kLongestDigitFile};
const Form kNumberForm{"numbers", 2, NumberRow, kLongestNumberFile};

const Form& FormOf(std::string_view text) { return LineAt(text, 0) == kNumberFormLine ? kNumberForm : kDigitForm; }

}  // namespace

LatticeGrid ParseLattice(std::string_view text, int opinionCount, const std::string& name,
                         std::optional<LatticeShape> sized) {
  const Form& form = FormOf(text);
  const std::size_t first = form.firstLine;
  const std::string_view rows = first == 1 ? text : text.substr(std::min(text.find('\n'), text.size() - 1) + 1);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')) + !rows.ends_with('\n');
  // The file goes wrong where it passes the largest lattice: in row 1, or at the first line too many.
  const auto most = static_cast<std::size_t>(kMaxAgents);
  const std::size_t widest = sized ? static_cast<std::size_t>(sized->width) : most;
  const std::string tooLarge = "more than " + std::to_string(kMaxAgents) + " agents";
  const std::string asked =
      sized ? "--size asks for " + std::to_string(sized->width) + " x " + std::to_string(sized->height) : std::string();
  const auto tooWide = [&](std::size_t cells) {
    return sized ? "line has " + std::to_string(cells) + " " + form.unit + ", but " + asked : tooLarge;
  };

  const Row firstRow = form.read(LineAt(rows, 0), {name, first, opinionCount, widest, tooWide});
  const std::size_t width = firstRow.cells.size();
  if (width == 0) Fail(name, first, 1, (first == 1 ? "the first line" : "line 2") + (" holds no " + form.unit));
  const std::size_t tallest = sized ? static_cast<std::size_t>(sized->height) : most / width;
  const std::size_t height = std::min(lines, tallest);
  LatticeGrid lattice(static_cast<int>(width), static_cast<int>(height));
  std::size_t pos = 0;
  for (std::size_t y = 1; y <= height; ++y) {
    const std::string_view line = LineAt(rows, pos);
    pos = std::min(rows.find('\n', pos), rows.size()) + 1;
    const std::size_t at = y + first - 1;
    const Row row = y == 1 ? firstRow : form.read(line, {name, at, opinionCount, most, tooWide});
    for (std::size_t x = 1; x <= std::min(row.cells.size(), width); ++x)
      lattice[static_cast<int>(x)][static_cast<int>(y)] = row.cells[x - 1];
    if (row.cells.size() != width)
      Fail(name, at, row.cells.size() > width ? row.columns[width] : line.size() + 1,
           "line has " + std::to_string(row.cells.size()) + " " + form.unit + ", line " + std::to_string(first) +
               " has " + std::to_string(width));
  }
  if (lines > tallest)
    Fail(name, tallest + first, 1, sized ? "more than " + std::to_string(tallest) + " lines, but " + asked : tooLarge);
  return lattice;
}

LatticeGrid ReadLatticeFile(const std::string& path, int opinionCount, std::optional<LatticeShape> sized) {
  std::string text;
  if (const std::error_code error = platform::ReadPrefix(path, kLongestNumberFile + 1, text))
    throw InputError(path + ": cannot read: " + error.message());
  if (text.size() > FormOf(text).longest) throw InputError(path + ": larger than any lattice file");
  return ParseLattice(text, opinionCount, path, sized);
}

std::string FormatLattice(const LatticeGrid& lattice, int opinionCount) {
  std::string text;
  if (opinionCount <= kLargestDigit) {
    text.reserve(static_cast<std::size_t>(lattice.Width() + 1) * lattice.Height());
    for (int y = 1; y <= lattice.Height(); ++y) {
      for (int x = 1; x <= lattice.Width(); ++x) text += static_cast<char>('0' + lattice[x][y]);
      text += '\n';
    }
    return text;
  }
  text.append(kNumberFormLine).append("\n");
  for (int y = 1; y <= lattice.Height(); ++y) {
    for (int x = 1; x <= lattice.Width(); ++x) text.append(x == 1 ? "" : " ").append(std::to_string(lattice[x][y]));
    text += '\n';
  }
  return text;
}

std::string FormatLattice(const LatticeGrid& lattice) {
  Opinion largest = 0;
  for (int x = 1; x <= lattice.Width(); ++x)
    for (int y = 1; y <= lattice.Height(); ++y) largest = std::max(largest, lattice[x][y]);
  return FormatLattice(lattice, largest);
}

}  // namespace vestrel
