/*
 * Keeps each behaviour's stored slot equal to its index in the list, which makes removal
 * constant-time.
 */
#include "engine/core/BehaviourList.h"

#include "engine/core/Behaviour.h"

namespace engine {

void BehaviourList::Add(Behaviour* behaviour) {
  behaviour->listSlots_[static_cast<std::size_t>(id_)] = entries_.size();
  entries_.push_back(behaviour);
}

void BehaviourList::Remove(Behaviour* behaviour) {
  std::size_t& slot = behaviour->listSlots_[static_cast<std::size_t>(id_)];
  // kUnlisted is never below the size, so an unlisted behaviour changes no entry.
  if (slot < entries_.size() && entries_[slot] == behaviour) entries_[slot] = nullptr;
  slot = Behaviour::kUnlisted;
}

void BehaviourList::Compact() {
  std::size_t kept = 0;
  for (Behaviour* behaviour : entries_) {
    if (!behaviour) continue;
    behaviour->listSlots_[static_cast<std::size_t>(id_)] = kept;
    // For entries a, null, c, c moves from slot 2 to 1.
    entries_[kept++] = behaviour;
  }
  entries_.resize(kept);
}

}  // namespace engine
