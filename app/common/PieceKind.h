#pragma once

namespace engine {
class Collider;
}

namespace leaprun_app {

/// What a collider of the race stands for, as far as drawing it goes.
enum class PieceKind {
  /// Not drawn: racers (they draw their own models), hints, guards, exits, the finish and other trigger volumes.
  Hidden,
  /// Wide solid boxes: the track's floor, in the theme's ground material.
  Ground,
  /// Narrow solid boxes (hurdles, steps, walls), in the theme's side-line material.
  SideLine,
  /// Any other piece a racer rides, drawn as its collider in the theme's capsule material.
  Ridden,
  Ladder,
  Pole,
  SwingSeat,
  Zipline,
  RopeSegment,
  Trampoline,
  AirBoots,
  MovingPlatform,
  FlipPlatform,
  Ramp,
  Slide,
  SpeedArea,
  ForceArea,
  PushArea,
  Teleport,
  Coin,
};

/// The kind of piece `collider` belongs to, from the components beside it.
PieceKind PieceKindOf(const engine::Collider& collider);

}  // namespace leaprun_app
