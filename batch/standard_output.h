#pragma once
// Standard output through the platform's own writes. The C++ library's
// stream retries a write that a signal interrupts, so a runner whose reader
// stopped reading would ignore SIGTERM until the reader moved; this buffer
// gives up when a stop signal arrives, and keeps the reason a write failed
// ("Broken pipe") for the message.

#include <array>
#include <streambuf>
#include <system_error>

namespace vestrel {

class StandardOutputBuffer final : public std::streambuf {
 public:
  StandardOutputBuffer();
  // Why the first failed write failed; nothing while none has.
  const std::error_code& Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::array<char, 1 << 16> buffer_;
  std::error_code error_;
};

}  // namespace vestrel
