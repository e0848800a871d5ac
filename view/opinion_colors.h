#pragma once
// The colour of each opinion on the map, in the chart and in the counters.

#include <QColor>
#include <array>

namespace vestrel {

// Index 1..16 is the opinion code; index 0 is unused.
inline const std::array<QColor, 17> OpinionColors{
    QColor(0, 0, 0),       QColor(0, 255, 255),  // aqua
    QColor(0, 0, 255),                           // blue
    QColor(255, 0, 0),                           // red
    QColor(255, 255, 0),                         // yellow
    QColor(0, 128, 0),                           // green
    QColor(255, 255, 255),                       // white
    QColor(192, 192, 192),                       // silver
    QColor(0, 255, 0),                           // lime
    QColor(255, 0, 255),                         // fuchsia
    QColor(0, 128, 128),                         // teal
    QColor(128, 128, 0),                         // olive
    QColor(128, 0, 128),                         // purple
    QColor(128, 0, 0),                           // maroon
    QColor(0, 0, 128),                           // navy
    QColor(128, 128, 128),                       // gray
    QColor(0, 0, 0),                             // black
};

inline const QColor kNavy(0, 0, 128);

}  // namespace vestrel
