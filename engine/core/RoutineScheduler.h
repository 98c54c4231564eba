#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

/// Owns the started routines of one engine and resumes them at the points of the frame their waits name. Routines are
/// kept in start order; stopping one (even from inside itself, or a stop-all during a walk) only marks it, and the
/// walk removes it at its next wait. Each owner's routines are also indexed in start order, so stopping an owner's
/// routines costs only as much as it has, and a lookup by id is a binary search.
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

  /// The entry under `id` (ended or not), or null once it was compacted away.
  Entry* Find(std::uint64_t id) const;
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void ResumeWaitersOf(std::uint64_t id);
  bool IsDue(const Entry& entry, Walk walk) const;
  void ResumeDue(Walk walk);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;  // in start order, so in increasing id order
  /// Each owner's entries in start order; ended ones stay until the compaction that removes them from `entries_`.
  std::unordered_map<const Behaviour*, std::vector<Entry*>> byOwner_;
  std::vector<const Behaviour*> endedOwners_;  // the compaction's scratch list
  std::uint64_t nextId_ = 1;
  int walkDepth_ = 0;
};

}  // namespace engine
