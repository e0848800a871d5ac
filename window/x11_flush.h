#pragma once

namespace vestrel {

// Call before the application object exists. On X11 Qt sends each flushed
// area through shared memory and makes the next paint wait until the server
// has read it; a run flushes two small areas after every agent update, and
// copying those through the socket costs a fraction of that wait. A value
// the user has set is left alone.
void PreferSocketFlushes();

}  // namespace vestrel
