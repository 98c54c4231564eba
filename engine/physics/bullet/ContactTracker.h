#pragma once

#include "engine/physics/bullet/SceneKeys.h"

#include <vector>

namespace engine {

/// Two colliders that touch after a step; `a` < `b`. `trigger` when either of them is a trigger.
struct TouchingPair {
  ColliderKey a = 0;
  ColliderKey b = 0;
  bool trigger = false;

  bool operator==(const TouchingPair&) const = default;
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
  ColliderKey a = 0;
  ColliderKey b = 0;
  bool trigger = false;
  ContactPhase phase = ContactPhase::Enter;

  bool operator==(const ContactEvent&) const = default;
};

/// Turns the set of touching pairs after each step into enter, stay and exit events by comparing it with the set
/// of the step before.
///
/// Order of the events of one step: trigger pairs before solid pairs; within each, the enters and exits in pair
/// order, then the stays in pair order. A pair that starts touching gets its enter and, in the same step, its
/// first stay; a pair that stops touching gets only its exit.
class ContactTracker {
 public:
  /// `touching` may hold duplicates and come in any order. It is left empty, holding storage to reuse for the next
  /// step's pairs.
  std::vector<ContactEvent> Update(std::vector<TouchingPair>&& touching);
  /// Drops every pair with `collider` without an exit (the collider was disabled or destroyed).
  void Forget(ColliderKey collider);
  void Clear() { previous.clear(); }
  /// The pairs that touched after the last step, sorted.
  const std::vector<TouchingPair>& Touching() const { return previous; }

  /// Sorts by (a, b) and removes duplicates, swapping a and b where needed.
  static void Normalise(std::vector<TouchingPair>& pairs);

 private:
  std::vector<TouchingPair> previous;
  // Kept from step to step for their storage.
  std::vector<ContactEvent> stays[2];  // [solid, trigger]
  std::vector<ContactEvent> changes[2];
};

}  // namespace engine
