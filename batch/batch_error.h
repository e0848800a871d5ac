#pragma once
// The one kind of failure the runner reports: bad input or an output it
// cannot write. what() is the whole message, one line.

#include <stdexcept>

namespace vestrel {

class BatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vestrel
