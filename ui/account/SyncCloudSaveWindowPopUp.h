#pragma once

#include <memory>

#include "core/interfaces/ICloudSave.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace Corvane::Utils::UI {
/// Shows a downloaded cloud save (its values and how long ago it was saved) and answers true when the player
/// confirms that the app should apply it; closed any other way it answers false.
class SyncCloudSaveWindowPopUp : public Windows::WindowWithArgsAndResult<std::shared_ptr<Core::ICloudSave>, bool> {
  ENGINE_TYPE(SyncCloudSaveWindowPopUp)

 public:
  using WindowWithArgsAndResult::OnStartShowing;

  void Init(Windows::WindowsManager* windowsManager) override;
  void OnStartShowing(const std::shared_ptr<Core::ICloudSave>& save) override;
  /// Answers true, once per show, and hides the window.
  void OnSyncCloudSaveClick();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::Button> syncCloudSaveButton;
  engine::ObjectRef<ElementSet> cloudSaveValues;
  engine::ObjectRef<engine::Text> saveTimestampText;
};
}  // namespace Corvane::Utils::UI
