#pragma once
// What the runner asks of the platform about its streams; the one place that
// differs between POSIX and Windows.

namespace vestrel {

// Whether standard error is a terminal, where a progress line can be redrawn.
bool StandardErrorIsTerminal();

}  // namespace vestrel
