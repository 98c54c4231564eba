/*
 * Presents a downloaded save for confirmation: showing the window fills the value list and the age
 * of the save, and the button answers true and hides it.
 */
#include "ui/account/SyncCloudSaveWindowPopUp.h"

#include <string>
#include <utility>
#include <vector>

#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/IServerTime.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/account/CloudSaveValueDescription.h"
#include "ui/messages/LocalizedTexts.h"
#include "ui/utils/UIExtentions.h"

namespace Corvane::Utils::UI {
void SyncCloudSaveWindowPopUp::Init(Windows::WindowsManager* windowsManager) {
  WindowWithArgsAndResult::Init(windowsManager);
  if (syncCloudSaveButton.Get() != nullptr)
    syncCloudSaveButton->OnClick().AddListener(this, [this] { OnSyncCloudSaveClick(); });
}

void SyncCloudSaveWindowPopUp::OnStartShowing(const std::shared_ptr<Core::ICloudSave>& save) {
  if (!save) return;
  if (cloudSaveValues.Get() != nullptr) {
    cloudSaveValues->SetUp<CloudSaveValueDescription, std::pair<std::string, std::string>>(
        save->GetValuesDescription());
  }
  Core::IApp* app = Core::App<>::Core();
  // The values are already listed by now; without the text, the clock or the localisation only the
  // age is left out.
  if (saveTimestampText.Get() == nullptr || app == nullptr || app->ServerTime() == nullptr || app->Local() == nullptr)
    return;
  // Both times count seconds, with the present taken from the server: a save stamped 1000 and
  // shown at 4600 gives 3600, passed on as one hour.
  const std::int64_t elapsed = app->ServerTime()->Now().Value() - save->SaveTimestamp();
  saveTimestampText->SetText(
      Windows::LocalizedTexts::Get("#saved") + " " +
      UIExtentions::ToTimeAgoString(TimeSpanFromSeconds(static_cast<double>(elapsed)), *app->Local()));
}

void SyncCloudSaveWindowPopUp::OnSyncCloudSaveClick() {
  // The answer comes before the hide, so the window closes already resolved. A second click finds
  // it resolved and only hides.
  if (!Resolved()) Resolve(true);
  Hide();
}

void SyncCloudSaveWindowPopUp::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgsAndResult::Describe(visitor);
  visitor.Field("syncCloudSaveButton", syncCloudSaveButton);
  visitor.Field("cloudSaveValues", cloudSaveValues);
  visitor.Field("saveTimestampText", saveTimestampText);
}
}  // namespace Corvane::Utils::UI
