#pragma once

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "services/notifications/NotificationImportance.h"

#include <string>

namespace Corvane::Notifications {
/// The notification channel, authored as an asset: the platform's channel id and the text keys of its name and
/// description.
class NotificationChannel : public engine::ScriptableObject {
 public:
  std::string id;
  std::string nameKey;
  /// The text key of the channel's description.
  std::string description;
  NotificationImportance importance = NotificationImportance::High;

  ENGINE_RECORD(NotificationChannel, id, nameKey, description, importance)
};
}  // namespace Corvane::Notifications
