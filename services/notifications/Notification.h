#pragma once

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

#include <string>

namespace Corvane::Notifications {
/// A notification authored as an asset: the text keys of its title and body and the icon names the platform resolves.
class Notification : public engine::ScriptableObject {
 public:
  std::string titleKey;
  std::string textKey;
  std::string smallIconId;
  std::string largeIconId;

  ENGINE_RECORD(Notification, titleKey, textKey, smallIconId, largeIconId)
};
}  // namespace Corvane::Notifications
