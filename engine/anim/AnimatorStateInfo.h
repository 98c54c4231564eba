#pragma once

#include <string_view>

namespace engine {

/// A snapshot of the state a layer plays.
struct AnimatorStateInfo {
  /// Hash of "Layer.State".
  int fullPathHash = 0;
  /// Hash of the state's name.
  int shortNameHash = 0;
  /// The same as `fullPathHash`.
  int nameHash = 0;
  int tagHash = 0;
  /// Loops played so far plus the fraction of the current one (it keeps growing past 1 on a state that does not
  /// loop).
  float normalizedTime = 0.0f;
  /// Seconds one pass of the state takes at its own speed.
  float length = 0.0f;
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  /// True for the state's own name or its "Layer.State" path.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

}  // namespace engine
