/*
 * Accepts only whole names such as run-7-map.png or run-0012-chart.png, digits required.
 */
#include <regex>

#include "batch/picture_files.h"

namespace vestrel {

bool IsPictureName(const std::string& name) {
  static const std::regex kPicture("run-[0-9]+-(map|chart)\\.png");
  return std::regex_match(name, kPicture);
}

}  // namespace vestrel
