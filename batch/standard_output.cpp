#include "batch/standard_output.h"

#include <string_view>

#include "experiment/platform.h"

namespace vestrel {

StandardOutputBuffer::StandardOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int StandardOutputBuffer::sync() {
  const std::string_view data(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (!error_) {
    try {
      error_ = platform::WriteStandardOutput(data);
    } catch (const platform::Interrupted&) {
      // The stream cannot carry the signal out; the runner asks for it when the stream fails.
      error_ = std::make_error_code(std::errc::interrupted);
    }
  }
  return error_ ? -1 : 0;
}

}  // namespace vestrel
