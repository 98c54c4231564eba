#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Windows {
/// Scrubs an animator state to a chosen normalised time on layer 0. A time of about 1 shows the state's end just short
/// of it (0.999 by name, 0.99 by index), so a non-looping state is never left at its exit.
class ManualAnimator : public engine::Behaviour {
  ENGINE_TYPE(ManualAnimator)

 public:
  /// The object's own animator (cached).
  engine::Animator* Animator();
  /// The animator's enabled flag: with false it stands still and only `Evaluate` moves it.
  bool IsAnimating();
  void SetIsAnimating(bool animating);

  /// 0 for a negative time, 0.999 for a time approximately 1, else the time itself.
  static float Normalize(float time);
  /// Plays the state named `stateName` at `Normalize(timeNormalized)`.
  void Evaluate(float timeNormalized, const std::string& stateName);
  /// Plays the state of `stateHashes[stateIndex]` at the normalised time, 0.99 for a time approximately 1. An index
  /// outside the hashes throws `std::out_of_range`.
  void Evaluate(float timeNormalized, std::int32_t stateIndex);

  void SetStates(std::vector<std::string> names, std::vector<std::int32_t> hashes) {
    stateNames = std::move(names);
    stateHashes = std::move(hashes);
  }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::Animator> anim;
  std::vector<std::string> stateNames;
  std::vector<std::int32_t> stateHashes;
};
}  // namespace Corvane::Windows
