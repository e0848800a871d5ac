#pragma once
// The runner's display: there is nothing to draw, so only the log does
// anything; its lines go to a stream when one is given.

#include <ostream>

#include "model/null_view.h"

namespace vestrel {

class LogView : public NullView {
 public:
  explicit LogView(std::ostream* out) : out_(out) {}

  void AppendLog(std::string_view line) override {
    if (out_ != nullptr) *out_ << line << '\n';
  }

 private:
  std::ostream* out_;
};

}  // namespace vestrel
