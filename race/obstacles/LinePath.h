#pragma once

#include "engine/math/Vector3.h"

/// Projection onto the straight line of a ladder or a cable, measured in the vertical race plane.
namespace LinePath {

/// The point of the line through `start` and `finish` nearest to `target`, with depth ignored in the measurement:
/// `start` (its depth included) plus the line's unit direction times the in-plane distance from `start` to `target`
/// times the cosine of the angle between them. Not clamped to the segment; `start` itself for a degenerate line.
engine::Vector3 ClosestPoint(const engine::Vector3& start, const engine::Vector3& finish,
                             const engine::Vector3& target);

}  // namespace LinePath
