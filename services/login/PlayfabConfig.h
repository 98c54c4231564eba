#pragma once

#include "core/modules/ModuleConfig.h"
#include "engine/json/JsonRecord.h"

#include <string>

namespace Corvane::Playfab {
/// The backend login module's settings.
class PlayfabConfig : public Core::ModuleConfig {
 public:
  /// The backend title's id; read it through `TitleId()`.
  std::string titleId;
  /// The base address of the rewards website.
  std::string host;
  /// Inside the editor, a non-empty value replaces the device id.
  std::string debugEditorDeviceId;
  /// Log in with the advertising identifier rather than the device's unique identifier.
  bool useAdvertisementdIdForAuth = true;

  /// `titleId` without surrounding white space. Throws std::invalid_argument when `titleId` is empty.
  std::string TitleId() const;

  ENGINE_RECORD_DERIVED(PlayfabConfig, Core::ModuleConfig, titleId, host, debugEditorDeviceId,
                        useAdvertisementdIdForAuth)
};
}  // namespace Corvane::Playfab
