#pragma once
// Initial shares as text: "7:3", "0.55:0.45", "1:1:1" read as a ratio of
// two to kMostOpinions positive numbers, and written back as the shares
// themselves.

#include <string>
#include <string_view>

#include "model/params.h"

namespace vestrel {

// Gives `params` the opinion count and shares of the ratio `text`: share k
// is the k-th number over their sum, rounded once to the nearest double, so
// "6:4", "0.6:0.4" and "3:2" all give exactly 0.6 and 0.4. Throws InputError
// naming `flag` when the text is not such a ratio.
void UseShares(ModelParams& params, std::string_view flag, std::string_view text);

// The shares of `params` joined by ':', each in the shortest decimal that
// reads back as it: "0.6:0.4".
std::string SharesText(const ModelParams& params);

}  // namespace vestrel
