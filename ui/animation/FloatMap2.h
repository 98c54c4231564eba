#pragma once

#include "core/utils/ExtentionMethods.h"
#include "engine/json/JsonRecord.h"

namespace Corvane::Windows {
/// An editor-tuned mapping of one range onto another, not clamped: `from1` maps to `from2` and `to1` to `to2`.
struct FloatMap2 {
  float from1 = 0.0f;
  float to1 = 0.0f;
  float from2 = 0.0f;
  float to2 = 0.0f;

  float Evaluate(float t) const { return Core::ExtentionMethods::Remap(t, from1, to1, from2, to2); }

  ENGINE_RECORD(FloatMap2, from1, to1, from2, to2)
};
}  // namespace Corvane::Windows
