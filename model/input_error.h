#pragma once
// The one kind of failure a host reports for what it was given: a setting no
// run can play, a file it cannot read, an output it cannot write. what() is
// the whole message, one line. The runner prints it and exits with status
// 2; the Python module raises it as ValueError.

#include <stdexcept>

namespace vestrel {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vestrel
