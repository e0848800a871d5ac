#pragma once
// The lines and rows of the CSV files the runner writes, as its tests read them.

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vestrel {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of a CSV file below its header, each split into fields (without
// the empty fields that end a row).
inline std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  const auto lines = Lines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream in(lines[i]);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// A row's fields by their columns' names in the header of `csv`.
inline std::map<std::string, std::string> Named(const std::string& csv, const std::vector<std::string>& row) {
  std::map<std::string, std::string> named;
  std::istringstream header(Lines(csv).at(0));
  std::size_t c = 0;
  for (std::string name; std::getline(header, name, ',') && c < row.size(); ++c) named[name] = row[c];
  return named;
}

}  // namespace vestrel
