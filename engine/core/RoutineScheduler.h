#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

/// Owns the started routines of one engine and resumes them at the points of the frame their waits name. Routines are
/// kept in start order; stopping one (even from inside itself, or a stop-all during a walk) only marks it, and the
/// walk removes it at its next wait.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes the routine over and runs it up to its first wait.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  /// True while the routine has neither ended nor been stopped.
  bool IsRunning(std::uint64_t id) const;
  std::size_t RunningCount() const;

  /// Resumes routines waiting for the next frame, for time, for a condition or for another routine.
  void ResumeFrameWaits();
  void ResumeFixedStepWaits();
  void ResumeEndOfFrameWaits();
  /// Destroys every routine (engine tear-down).
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    Behaviour* owner;
    std::coroutine_handle<Routine::promise_type> handle;
    bool stopped = false;
    bool running = false;
    bool ended = false;  // frame destroyed; slot awaiting removal
  };
  enum class Walk { Frame, FixedStep, EndOfFrame };

  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void ResumeWaitersOf(std::uint64_t id);
  bool IsDue(const Entry& entry, Walk walk) const;
  void ResumeDue(Walk walk);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  int walkDepth_ = 0;
};

}  // namespace engine
