/*
 * Keeps one status line current on a terminal. Update limits how often it is drawn and rewrites it
 * in place after a carriage return, ProgressText words it, and Clear wipes it; the width of the
 * last line, kept between calls, tells both how many blanks they need.
 */
#include "batch/progress.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vestrel {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

std::string Duration(double seconds) {
  // Rounding comes before the split into units, so 59.6 gives 1:00 and not 0:60; 3725 gives
  // 1:02:05.
  const long long whole = std::llround(seconds);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressText(int done, int total, double seconds) {
  std::string text = "runs " + std::to_string(done) + " of " + std::to_string(total);
  // With no run done the rate would be 0, and the time left a division by it.
  if (done == 0 || seconds <= 0) return text;
  const double rate = done / seconds;
  char shown[32];  // three significant digits, with a decimal point whatever the locale
  const auto end = std::to_chars(shown, shown + sizeof shown, rate, std::chars_format::general, 3).ptr;
  return text + ", " + std::string(shown, end) + " runs/s, " + Duration((total - done) / rate) + " left";
}

Progress::Progress(std::ostream& out, bool shown, int total) : out_(out), shown_(shown), total_(total) {}

void Progress::Update(int done) {
  const auto now = Clock::now();
  if (!shown_ || now - drawn_ < kRedrawInterval) return;
  drawn_ = now;
  const std::string text = ProgressText(done, total_, std::chrono::duration<double>(now - start_).count());
  // Blanks cover what is left of a longer line before.
  out_ << '\r' << text << std::string(width_ > text.size() ? width_ - text.size() : 0, ' ') << std::flush;
  width_ = text.size();
}

void Progress::Clear() {
  if (width_ == 0) return;
  out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
  // Forgetting the last drawing time keeps the interval from holding back the next Update.
  drawn_ = {};
}

}  // namespace vestrel
