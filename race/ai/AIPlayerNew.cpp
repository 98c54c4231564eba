#include "race/ai/AIPlayerNew.h"

#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"

void AIPlayerNew::SetAIHardnessLevel(int value) {
  if (value < 0 || value > 100) {
    engine::Log::Warning("limit exceeded: {}", value);
    value = engine::Mathf::Clamp(value, 0, 100);
  }
  hardnessLevel = static_cast<float>(value);
}
