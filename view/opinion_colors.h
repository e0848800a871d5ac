#pragma once
// The colour of each opinion on the map, in the chart and in the counters.
// The page draws with the same colours (web/drawing.js).

#include <QColor>
#include <array>
#include <cmath>
#include <vector>

#include "model/lattice.h"

namespace vestrel {

// Opinions 1..5 in the window's own colours (aqua, blue, red, yellow,
// green), 6..12 in a fixed palette, and the rest in hues a golden angle
// apart, at three brightnesses in turn: every opinion its own colour.
inline QColor OpinionColor(int opinion) {
  static constexpr std::array<std::array<int, 3>, 13> kPalette{{{0, 0, 0},
                                                                {0, 255, 255},    // aqua
                                                                {0, 0, 255},      // blue
                                                                {255, 0, 0},      // red
                                                                {255, 255, 0},    // yellow
                                                                {0, 128, 0},      // green
                                                                {255, 0, 255},    // fuchsia
                                                                {128, 0, 0},      // maroon
                                                                {0, 255, 0},      // lime
                                                                {0, 0, 128},      // navy
                                                                {128, 128, 0},    // olive
                                                                {0, 128, 128},    // teal
                                                                {128, 0, 128}}};  // purple
  if (opinion < static_cast<int>(kPalette.size())) {
    const auto& [r, g, b] = kPalette[static_cast<std::size_t>(opinion)];
    return QColor(r, g, b);
  }
  const int n = opinion - static_cast<int>(kPalette.size());
  const double hue = std::fmod(n * 137.50776405003785, 360.0);
  const double value = std::array{0.9, 0.65, 0.4}[static_cast<std::size_t>(n % 3)];
  const double saturation = 0.85;
  const int sector = static_cast<int>(std::floor(hue / 60));
  const double f = hue / 60 - sector;
  const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  const std::array<std::array<double, 3>, 6> sectors{
      {{value, t, p}, {q, value, p}, {p, value, t}, {p, q, value}, {t, p, value}, {value, p, q}}};
  const auto& [r, g, b] = sectors[static_cast<std::size_t>(sector)];
  const auto byte = [](double c) { return static_cast<int>(std::floor(c * 255 + 0.5)); };
  return QColor(byte(r), byte(g), byte(b));
}

// OpinionColors[k] is OpinionColor(k) for a code k in 1..kMostOpinions
// (index 0, black, is unused), from a table made on first use: programs
// that draw nothing do not pay for every code's colour.
struct OpinionColorsByCode {
  const QColor& operator[](std::size_t k) const {
    static const std::vector<QColor> colors = [] {
      std::vector<QColor> table(kMostOpinions + 1);
      for (int code = 0; code <= kMostOpinions; ++code) table[static_cast<std::size_t>(code)] = OpinionColor(code);
      return table;
    }();
    return colors[k];
  }
};
inline constexpr OpinionColorsByCode OpinionColors;

inline const QColor kNavy(0, 0, 128);

}  // namespace vestrel
