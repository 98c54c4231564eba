#pragma once

#include <vector>

#include "engine/math/Vector3.h"

/// What the live ranking asks of a navigation probe: place it, ask for a path to a point, wait for the answer and
/// read the path's corners. The level's navigation agent serves in a race; tests hand in their own.
class RankPathProbe {
 public:
  virtual ~RankPathProbe() = default;

  /// Places the probe at (or near) `position`.
  virtual void Warp(const engine::Vector3& position) = 0;
  virtual bool IsOnNavMesh() const = 0;
  /// Asks for a path from the probe to `target`; false when refused.
  virtual bool SetDestination(const engine::Vector3& target) = 0;
  virtual bool PathPending() const = 0;
  virtual bool HasPath() const = 0;
  /// The path's corners from the probe to the destination.
  virtual std::vector<engine::Vector3> Corners() const = 0;
};
