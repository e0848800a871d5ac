#pragma once
// Work cut into parts that never write the same place, which whatever
// threads are at hand share: the kernel's tables are built this way at a
// synchronous round's start, on every thread the round has.

#include <functional>
#include <utility>

#include "model/internal/insides.h"

namespace vestrel {

class SharedParts {
 public:
  // A part's work: `poll` is the poll of the thread that runs it, to be
  // called between long stretches of it.
  using PartWork = std::function<void(int part, const std::function<void()>& poll)>;

  // Calls work(part, poll) once for every part in [0, count), in any order
  // and on any of the threads, the calling one among them, and each thread's
  // poll between its parts; returns once every part is done. What a
  // part or a poll throws ends the work: the parts not yet begun are left
  // and it is thrown from here once the others are done.
  virtual void Run(int count, const PartWork& work) = 0;

 protected:
  ~SharedParts() = default;
};

// The parts one after another on the calling thread, with `poll`.
class PartsInTurn final : public SharedParts {
 public:
  explicit PartsInTurn(std::function<void()> poll = {}) : poll_(poll ? std::move(poll) : [] {}) {}

  void Run(int count, const PartWork& work) override {
    for (int part = 0; part < count; ++part) {
      if (part > 0) poll_();
      work(part, poll_);
    }
  }

 private:
  std::function<void()> poll_;
};

}  // namespace vestrel
