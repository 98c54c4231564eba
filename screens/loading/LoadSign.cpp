/*
 * Runs at most one looping coroutine that switches objects on one by one, steered by isPlaying and
 * by a step counter that HideSigns puts back to 1.
 */
#include "screens/loading/LoadSign.h"

#include "engine/assets/FieldVisitor.h"

namespace GameUI {

void LoadSign::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("switchDelay", switchDelay);
  visitor.Field("signs", signs);
}

void LoadSign::Start() {
  // Play may already have run from another object's Start; hiding here would then blank the
  // running round and reset its counter.
  if (!isPlaying) HideSigns();
}

void LoadSign::Play() {
  isPlaying = true;
  HideSigns();
  if (rounds_) StopCoroutine(rounds_);
  rounds_ = StartCoroutine(Rounds());
}

void LoadSign::Stop() {
  isPlaying = false;
  HideSigns();
  if (rounds_) StopCoroutine(rounds_);
  rounds_ = {};
}

void LoadSign::HideSigns() {
  currentIteration = 1;
  for (const auto& sign : signs) {
    if (engine::GameObject* object = sign.Get()) object->SetActive(false);
  }
}

bool LoadSign::AllShown() const {
  for (const auto& sign : signs) {
    // An empty reference counts as shown; otherwise one unset sign would keep the round from ever
    // restarting.
    if (const engine::GameObject* object = sign.Get(); object && !object->ActiveSelf()) return false;
  }
  return true;
}

engine::Routine LoadSign::Rounds() {
  while (isPlaying && !signs.empty()) {
    if (!AllShown()) {
      const auto index = static_cast<size_t>(currentIteration - 1);
      if (index < signs.size()) {
        if (engine::GameObject* sign = signs[index].Get()) sign->SetActive(true);
      }
      ++currentIteration;
      co_await engine::WaitForSeconds{switchDelay};
    } else {
      HideSigns();
      co_await engine::WaitForSeconds{switchDelay};
      if (!isPlaying) break;
      if (engine::GameObject* first = signs.front().Get()) first->SetActive(true);
      // The first sign was shown just above, so the next pass takes number 2, which is index 1.
      currentIteration = 2;
      co_await engine::WaitForSeconds{switchDelay};
    }
  }
}

}  // namespace GameUI
