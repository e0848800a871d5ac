#include "python/interruptible.h"

#include <Python.h>
#include <pthread.h>
#include <pybind11/pybind11.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "experiment/platform.h"

namespace py = pybind11;

namespace vestrel {
namespace {

bool Finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

// The works playing in this process. The interpreter's shutdown, at its
// very end, stops them and waits until they have ended, so that none plays
// on while the process exits.
class Works {
 public:
  // The one set, first asked for with the interpreter's lock. Never
  // destroyed: a work may end after the process's static objects have.
  static Works& Get() {
    static Works* const works = [] {
      auto* const made = new Works;
      Py_AtExit(&Works::StopAll);  // a full list of exit functions leaves the stopping to Play alone
      return made;
    }();
    return *works;
  }

  bool Stopping() const { return stopping_; }

  void Begin() {
    const std::lock_guard lock(mutex_);
    ++count_;
  }

  void End() {
    {
      const std::lock_guard lock(mutex_);
      --count_;
    }
    ended_.notify_all();
  }

 private:
  static void StopAll() {
    Works& works = Get();
    works.stopping_ = true;
    std::unique_lock lock(works.mutex_);
    works.ended_.wait(lock, [&] { return works.count_ == 0; });
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  int count_ = 0;
  std::atomic<bool> stopping_ = false;
};

constexpr auto kTick = std::chrono::milliseconds(100);

// SIGURG, which is ignored by default and sent only to a process that asks
// for it, cuts short the calls of a thread blocked on a pipe or FIFO: its
// handler does nothing, and is installed without SA_RESTART, so that the
// call fails with EINTR and sees that it was stopped.
constexpr int kWakeSignal = SIGURG;

extern "C" void Woken(int) {}

// Wakes `thread` from a blocked call. Sent every tick while the thread has
// not ended: a call it was about to make when the first came blocks still.
void Wake(std::thread& thread) {
  static const bool installed = [] {
    struct sigaction wake {};
    wake.sa_handler = Woken;
    sigemptyset(&wake.sa_mask);
    return ::sigaction(kWakeSignal, &wake, nullptr) == 0;
  }();
  if (installed) ::pthread_kill(thread.native_handle(), kWakeSignal);
}

// Joins the worker however its scope ends, stopping its work first if it
// still plays: through an exception, or through the unwinding that ends a
// thread which asks for the interpreter's lock during the shutdown. A
// thread destroyed unjoined would end the process.
class Joined {
 public:
  Joined(std::thread& thread, std::future<void>& finished, std::atomic<bool>& stop)
      : thread_(thread), finished_(finished), stop_(stop) {}
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;
  ~Joined() {
    if (!thread_.joinable()) return;
    stop_ = true;
    while (finished_.wait_for(kTick) != std::future_status::ready) Wake(thread_);
    thread_.join();
  }

 private:
  std::thread& thread_;
  std::future<void>& finished_;
  std::atomic<bool>& stop_;
};

}  // namespace

void Interruptible::Play(const std::function<void()>& work, const std::function<void()>& tick) {
  std::exception_ptr failure;
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  Works& works = Works::Get();
  works.Begin();
  std::thread thread;
  try {
    thread = std::thread([&] {
      platform::StopCallsWhen(&stopped_);
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      done.set_value();
      works.End();
    });
  } catch (...) {
    works.End();
    throw;
  }
  const Joined joined(thread, finished, stopped_);
  // Ctrl-C's KeyboardInterrupt, or what `tick` raised, waits as the thread's
  // pending error until the runs have stopped: no object to destroy, and so
  // no lock to take, should the thread end meanwhile.
  bool interrupted = false;
  PyThreadState* const state = PyEval_SaveThread();
  while (finished.wait_for(kTick) != std::future_status::ready) {
    if (stopped_) {  // only the work's end to wait for
      Wake(thread);
      continue;
    }
    if (Finalizing()) {  // the lock is no longer to be had
      stopped_ = true;
      continue;
    }
    PyEval_RestoreThread(state);  // ends this thread should the shutdown have begun just now
    interrupted = PyErr_CheckSignals() != 0;
    if (!interrupted && tick) try {
        tick();
      } catch (py::error_already_set& error) {  // a failing callback stops the runs as Ctrl-C does
        error.restore();
        interrupted = true;
      }
    stopped_ = interrupted;
    PyEval_SaveThread();
  }
  thread.join();
  PyEval_RestoreThread(state);  // ends this thread, its runs over, if the interpreter shuts down
  if (interrupted) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
}

void Interruptible::Poll() const {
  if (stopped_ || Works::Get().Stopping()) throw Stopped{};
}

}  // namespace vestrel
