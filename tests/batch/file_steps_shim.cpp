// Loaded into vestrel-batch by the shell tests (LD_PRELOAD) to stand for a
// slow file system or a kill at a chosen moment: each rename waits
// VESTREL_TEST_RENAME_DELAY_MS milliseconds, and the process dies by
// SIGKILL right after its VESTREL_TEST_KILL_AFTER_STEP-th rename or fsync,
// the steps that decide what a kill leaves on the disk.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

long Setting(const char* name) {
  const char* text = std::getenv(name);
  return text ? std::atol(text) : 0;
}

std::atomic<long> steps{0};

void Stepped() {
  static const long killAfter = Setting("VESTREL_TEST_KILL_AFTER_STEP");
  if (killAfter > 0 && ++steps == killAfter) ::raise(SIGKILL);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  static const long delay = Setting("VESTREL_TEST_RENAME_DELAY_MS");
  if (delay > 0) ::usleep(static_cast<useconds_t>(delay) * 1000);
  const int result = next(from, to);
  Stepped();
  return result;
}

extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  const int result = next(fd);
  Stepped();
  return result;
}
