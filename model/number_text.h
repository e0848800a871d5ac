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

// Whether all of `text` is an unsigned decimal in the range of a double,
// in fixed notation ("8", "1.5", ".5") or in the scientific notation that
// ShortestText writes ("1e-05", "2.5e+300"); `value` is then the nearest
// double. So every number ShortestText writes reads back as itself.
bool ReadDecimal(std::string_view text, double& value);
// The same read with strtod; what ReadDecimal does where std::from_chars
// has no double.
bool ReadDecimalByStrtod(std::string_view text, double& value);

}  // namespace vestrel
