#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

/// The engine's lists of behaviours: every behaviour, and one per frame hook.
enum class BehaviourListId : std::uint8_t { All, Update, LateUpdate, FixedUpdate };
inline constexpr std::size_t kBehaviourListCount = 4;

/// Behaviours in the order they were added, from which one is taken out in constant time: each behaviour remembers
/// its slot in every list it is in. A removed entry reads null until `Compact`, so a walk by index may go on while
/// entries are removed, and one added during a walk lands past the length the walk started with.
class BehaviourList {
 public:
  explicit BehaviourList(BehaviourListId id) : id_(id) {}

  void Add(Behaviour* behaviour);
  /// Nulls the behaviour's entry; nothing when it is not in this list.
  void Remove(Behaviour* behaviour);
  /// Drops the null entries, keeping the order, and renumbers the slots.
  void Compact();

  std::size_t size() const { return entries_.size(); }
  Behaviour* operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::vector<Behaviour*> entries_;
  BehaviourListId id_;
};

}  // namespace engine
