/*
 * Runs coroutines on behalf of behaviours. Start runs a routine up to its first wait; each wait
 * leaves a record in the promise, and the frame, fixed-step and end-of-frame walks resume the
 * routines whose record is met. Ids only grow and entries are appended, so the list stays sorted
 * for the binary search in Find. An ended entry normally keeps its place until the outermost walk
 * compacts the lists, so loops further up the stack keep valid indices.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SafeCall.h"

namespace engine {

namespace detail {
std::int64_t CurrentFrame() { return Engine::Current().GetClock().frameCount; }
Ticks CurrentScaledTicks() { return Engine::Current().GetClock().scaledTicks; }
Ticks CurrentUnscaledTicks() { return Engine::Current().GetClock().unscaledTicks; }
bool IsRoutineRunning(std::uint64_t id) { return Engine::Current().Routines().IsRunning(id); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, handle});
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  byOwner_[owner].push_back(&started);
  // Both lists must hold the entry before this first run, since the routine may stop itself or
  // start others. One that never waits has already ended when its handle is returned.
  Resume(started);
  return {started.id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                      [](const auto& entry, std::uint64_t wanted) { return entry->id < wanted; });
  return found != entries_.end() && (*found)->id == id ? found->get() : nullptr;
}

// Routines awaiting the stopped one are not resumed here; the next frame walk sees that its id no
// longer runs and resumes them then.
void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* entry = Find(handle.id);
  if (!entry || entry->ended) return;
  if (entry->running) {
    entry->stopped = true;  // it is on the stack: removed at its next wait
  } else {
    Finish(*entry);
  }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  const auto found = byOwner_.find(owner);
  if (found == byOwner_.end()) return;
  // Ending a routine runs its local destructors, which may start more routines on this owner: they are appended
  // to the same list (its node stays put while others are added) and stopped in this walk too.
  std::vector<Entry*>& owned = found->second;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    Entry& entry = *owned[i];
    if (entry.ended) continue;
    if (entry.running) {
      entry.stopped = true;
    } else {
      Finish(entry);
    }
  }
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  if (id == 0) return false;
  const Entry* entry = Find(id);
  // A routine stopped while on the stack counts as ended at once, though its frame lives until it
  // next suspends.
  return entry && !entry->ended && !entry->stopped;
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const auto& entry) { return !entry->ended && !entry->stopped; }));
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.promise().wait = detail::WaitNone{};
  entry.handle.resume();
  entry.running = false;
  if (entry.handle.done()) {
    // The error lives in the promise, so it is read before Finish destroys the frame. A routine
    // that threw still counts as done, and its waiters go on.
    if (auto error = entry.handle.promise().error) detail::LogContainedException("routine", error);
    Finish(entry);
    ResumeWaitersOf(entry.id);
  } else if (entry.stopped) {
    Finish(entry);
  }
}

void RoutineScheduler::ResumeWaitersOf(std::uint64_t id) {
  // A routine that awaited this one goes on in the same walk, as if the awaited code had been its own.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& waiter = *entries_[i];
    if (waiter.ended || waiter.running || waiter.stopped) continue;
    const auto* wait = std::get_if<detail::WaitRoutine>(&waiter.handle.promise().wait);
    // Resuming recurses through a chain: if A awaits B and B awaits C, the end of C resumes B, and
    // if B then ends, A goes on too, all in this call.
    if (wait && wait->id == id) Resume(waiter);
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.ended) return;
  // Marked before the frame goes, so that a local destructor calling Stop or StopAll finds the
  // entry ended and passes over it.
  entry.ended = true;
  entry.stopped = true;
  // Destroying the frame runs the routine's local destructors, which may stop or start other routines.
  auto handle = std::exchange(entry.handle, {});
  handle.destroy();
}

bool RoutineScheduler::IsDue(const Entry& entry, Walk walk) const {
  const detail::Wait& wait = entry.handle.promise().wait;
  const Clock& clock = Engine::Current().GetClock();
  switch (walk) {
    case Walk::FixedStep:
      return std::holds_alternative<detail::WaitFixedStep>(wait);
    case Walk::EndOfFrame:
      return std::holds_alternative<detail::WaitEndOfFrame>(wait);
    case Walk::Frame:
      break;
  }
  if (const auto* next = std::get_if<detail::WaitNextFrame>(&wait)) return clock.frameCount > next->frame;
  if (const auto* scaled = std::get_if<detail::WaitScaled>(&wait)) {
    // Both tests matter: a zero-second wait begun in frame 10 has its time reached at once, but
    // the frame test holds it until frame 11.
    return clock.frameCount > scaled->frame && clock.scaledTicks >= scaled->until;
  }
  if (const auto* unscaled = std::get_if<detail::WaitUnscaled>(&wait)) {
    return clock.frameCount > unscaled->frame && clock.unscaledTicks >= unscaled->until;
  }
  if (const auto* other = std::get_if<detail::WaitRoutine>(&wait)) return !IsRunning(other->id);
  if (const auto* condition = std::get_if<detail::WaitCondition>(&wait)) {
    bool met = false;
    // A condition that throws ends its routine, like an exception in the routine's own code.
    if (!SafeCall("routine wait condition", [&] { met = condition->resumeWhen(); })) {
      // Answering true leads ResumeDue to its second check of the stopped mark, which finishes the
      // entry instead of resuming it.
      const_cast<Entry&>(entry).stopped = true;
      return true;
    }
    return met;
  }
  // Fixed-step and end-of-frame waits land here in a frame walk and are left for their own walks.
  return false;
}

void RoutineScheduler::ResumeDue(Walk walk) {
  ++walkDepth_;
  // Routines started during the walk wait for the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.ended) continue;
    if (entry.stopped) {
      if (!entry.running) Finish(entry);
      continue;
    }
    if (entry.running || !IsDue(entry, walk)) continue;
    if (entry.stopped) {
      Finish(entry);
      continue;
    }
    Resume(entry);
  }
  --walkDepth_;
  if (walkDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeFrameWaits() { ResumeDue(Walk::Frame); }
void RoutineScheduler::ResumeFixedStepWaits() { ResumeDue(Walk::FixedStep); }
void RoutineScheduler::ResumeEndOfFrameWaits() { ResumeDue(Walk::EndOfFrame); }

void RoutineScheduler::Compact() {
  endedOwners_.clear();
  for (const auto& entry : entries_) {
    if (entry->ended) endedOwners_.push_back(entry->owner);
  }
  if (endedOwners_.empty()) return;
  std::sort(endedOwners_.begin(), endedOwners_.end());
  endedOwners_.erase(std::unique(endedOwners_.begin(), endedOwners_.end()), endedOwners_.end());
  for (const Behaviour* owner : endedOwners_) {
    const auto owned = byOwner_.find(owner);
    if (owned == byOwner_.end()) continue;
    // These are raw pointers to the entries, so they must go before the entries are freed below.
    std::erase_if(owned->second, [](const Entry* listed) { return listed->ended; });
    if (owned->second.empty()) byOwner_.erase(owned);
  }
  std::erase_if(entries_, [](const auto& entry) { return entry->ended; });
}

void RoutineScheduler::Clear() {
  // The size is read afresh each time, because a destroyed frame's destructors may append new
  // routines that must be ended too.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i]->running) Finish(*entries_[i]);
  }
  entries_.clear();
  byOwner_.clear();
}

}  // namespace engine
