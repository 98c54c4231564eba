#pragma once

#include <vector>

#include "core/shareddata/ProgressItemStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/JsonRecord.h"

namespace Corvane::ProgressTracker::UI {
/// Scene objects of a progress row that are shown only while the row's record has `status`.
struct StatusElement {
  SharedData::ProgressItemStatus status = SharedData::ProgressItemStatus::Active;
  std::vector<engine::ObjectRef<engine::GameObject>> elements;

  ENGINE_RECORD(StatusElement, status, elements)
};
}  // namespace Corvane::ProgressTracker::UI
