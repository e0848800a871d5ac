#pragma once
// The one kind of failure a host reports for what it was given: a setting no
// run can play, a file it cannot read, an output it cannot write. what() is
// the whole message, one line. The runner prints it and exits with status
// 2; the Python module raises it as ValueError; the page shows it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vestrel {

// `text` with each control character shown by its code (a newline as
// \x0A), so that a value it repeats can neither forge a second line nor, with
// a NUL, cut the message short.
inline std::string ShownByCode(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    else
      shown += c;
  }
  return shown;
}

class InputError : public std::runtime_error {
 public:
  explicit InputError(std::string_view message) : std::runtime_error(ShownByCode(message)) {}
};

}  // namespace vestrel
