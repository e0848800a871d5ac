#pragma once
// Doubles as text and back, the same bytes on every platform: the shortest
// decimal that reads back as the same double, and plain decimals read to the
// nearest double, as std::to_chars and std::from_chars give them. Where the
// standard library lacks their floating-point forms (the WebAssembly build's),
// the C library's correctly rounded printf and strtod stand in.

#include <string>
#include <string_view>

namespace vestrel {

// The shortest text that reads back as `value`: fixed notation ("0.25",
// "100") or scientific ("1e+21"), whichever is shorter, fixed on a tie.
std::string ShortestText(double value);
// The same text worked out with snprintf and strtod; what ShortestText gives
// where std::to_chars has no double.
std::string ShortestTextByPrintf(double value);

// Whether all of `text` is a fixed-notation decimal ("8", "1.5", ".5") in
// the range of a double; `value` is then the nearest double.
bool ReadFixedDecimal(std::string_view text, double& value);
// The same read with strtod; what ReadFixedDecimal does where std::from_chars
// has no double.
bool ReadFixedDecimalByStrtod(std::string_view text, double& value);

}  // namespace vestrel
