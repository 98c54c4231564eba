#pragma once

#include "engine/anim/AnimatorHash.h"

/// The racer animator's parameters the racer's per-frame code sets and reads, each hashed once.
namespace RacerAnimParameters {

inline constexpr engine::AnimatorName onGround{"OnGround"};
inline constexpr engine::AnimatorName onWall{"OnWall"};
inline constexpr engine::AnimatorName isSliding{"isSliding"};
inline constexpr engine::AnimatorName isJumped{"isJumped"};
inline constexpr engine::AnimatorName isFlipPlatform{"isFlipPlatform"};
inline constexpr engine::AnimatorName speedMultiplier{"SpeedMultiplier"};
inline constexpr engine::AnimatorName yVelocity{"YVelocity"};
inline constexpr engine::AnimatorName jumpType{"JumpType"};

}  // namespace RacerAnimParameters
