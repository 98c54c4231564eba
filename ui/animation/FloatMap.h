#pragma once

#include "engine/json/JsonRecord.h"
#include "engine/math/Mathf.h"

namespace Corvane::Windows {
/// An editor-tuned range: 0 maps to `from`, 1 to `to`.
struct FloatMap {
  float from = 0.0f;
  float to = 0.0f;

  /// The linear interpolation from `from` to `to` at `t`, with `t` clamped to [0, 1].
  float Evaluate(float t) const { return engine::Mathf::Lerp(from, to, t); }

  ENGINE_RECORD(FloatMap, from, to)
};
}  // namespace Corvane::Windows
