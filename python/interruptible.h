#pragma once
// Runs, and reads and writes of files, played from Python on a thread of
// their own, so that Ctrl-C stops them and so that none plays on while the
// interpreter shuts down.

#include <atomic>
#include <functional>

namespace vestrel {

// Ctrl-C while runs play. Only the interpreter's main thread takes signals,
// so the runs play on another thread while the calling thread, without the
// interpreter's lock, looks for one every tenth of a second; the runs then
// stop at their next poll, a call blocked on a pipe or FIFO (a lattice file
// that is one) at once, and KeyboardInterrupt is raised once they have.
//
// The interpreter may shut down under a thread that plays (a daemon thread,
// or one whose join Ctrl-C broke). Then the runs stop in the same way, the
// shutdown waits for them at its end, and the calling thread, which can no
// longer take the interpreter's lock, ends as the interpreter ends its
// threads, never leaving a run behind.
class Interruptible {
 public:
  // Plays `work`, whose polls call Poll, and throws what it threw; calls
  // `tick`, if given, with the interpreter's lock every tenth of a second.
  // Called with the interpreter's lock.
  void Play(const std::function<void()>& work, const std::function<void()>& tick = {});

  // For the runs' polls: abandons the run once Ctrl-C came, `tick` failed
  // or the interpreter shuts down.
  void Poll() const;

 private:
  struct Stopped {};
  std::atomic<bool> stopped_ = false;
};

}  // namespace vestrel
