/*
 * Turns each step's touching collider pairs into enter, stay and exit events by comparing them
 * with the previous step's. Both lists are sorted and free of duplicates, so a single merge pass
 * finds what appeared, remained or vanished. Update needs the full set every time, since a pair
 * left out counts as ended.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
bool PairLess(const TouchingPair& x, const TouchingPair& y) {
  if (x.a != y.a) return x.a < y.a;
  return x.b < y.b;
}
}  // namespace

void ContactTracker::Normalise(std::vector<TouchingPair>& pairs) {
  for (auto& p : pairs) {
    // Smaller key first, so (7, 3) and (3, 7) count as one pair.
    if (p.a > p.b) std::swap(p.a, p.b);
  }
  std::sort(pairs.begin(), pairs.end(), [](const TouchingPair& x, const TouchingPair& y) {
    if (PairLess(x, y)) return true;
    if (PairLess(y, x)) return false;
    return x.trigger && !y.trigger;  // a duplicate that is a trigger pair wins
  });
  // unique keeps the first of each run, which the sort made the trigger entry if there is one.
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const TouchingPair& x, const TouchingPair& y) { return x.a == y.a && x.b == y.b; }),
              pairs.end());
}

std::vector<ContactEvent> ContactTracker::Update(std::vector<TouchingPair>&& touching) {
  Normalise(touching);
  for (int kind : {0, 1}) {
    stays[kind].clear();
    changes[kind].clear();
  }

  size_t i = 0, j = 0;
  // Previous (1,2), (1,3) against touching (1,3), (2,3) gives Exit for (1,2), Stay for (1,3), then
  // Enter and Stay for (2,3).
  while (i < previous.size() || j < touching.size()) {
    if (j == touching.size() || (i < previous.size() && PairLess(previous[i], touching[j]))) {
      const auto& gone = previous[i++];
      changes[gone.trigger].push_back({gone.a, gone.b, gone.trigger, ContactPhase::Exit});
    } else if (i == previous.size() || PairLess(touching[j], previous[i])) {
      const auto& fresh = touching[j++];
      changes[fresh.trigger].push_back({fresh.a, fresh.b, fresh.trigger, ContactPhase::Enter});
      stays[fresh.trigger].push_back({fresh.a, fresh.b, fresh.trigger, ContactPhase::Stay});
    } else {
      const auto& was = previous[i++];
      auto& now = touching[j++];
      if (was.trigger != now.trigger) {
        // A collider switched between trigger and solid while touching: the old kind ends, the new one begins.
        changes[was.trigger].push_back({was.a, was.b, was.trigger, ContactPhase::Exit});
        changes[now.trigger].push_back({now.a, now.b, now.trigger, ContactPhase::Enter});
      }
      stays[now.trigger].push_back({now.a, now.b, now.trigger, ContactPhase::Stay});
    }
  }
  std::vector<ContactEvent> events;
  events.reserve(changes[0].size() + changes[1].size() + stays[0].size() + stays[1].size());
  // The trigger flag is the array index, so 1 puts trigger pairs first.
  for (int kind : {1, 0}) {
    events.insert(events.end(), changes[kind].begin(), changes[kind].end());
    events.insert(events.end(), stays[kind].begin(), stays[kind].end());
  }
  // The sorted list becomes the baseline for the next call; the caller's vector is left empty.
  previous.swap(touching);
  touching.clear();
  return events;
}

// Drops the pairs without any Exit event; erasing preserves the sort order the merge relies on.
void ContactTracker::Forget(ColliderKey collider) {
  std::erase_if(previous, [collider](const TouchingPair& p) { return p.a == collider || p.b == collider; });
}

}  // namespace engine
