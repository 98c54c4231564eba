/*
 * Looks up the cloud account module on each click and opens its web page, doing nothing while
 * there is no app or module.
 */
#include "ui/account/CloudAuthButton.h"

#include "core/app/App.h"
#include "core/interfaces/ICloudAuthentication.h"

namespace Corvane::Utils::UI {
void CloudAuthButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  Core::IApp* app = Core::App<>::Core();
  Core::ICloudAuthentication* cloud = app != nullptr ? app->GetModule<Core::ICloudAuthentication>() : nullptr;
  if (cloud != nullptr) cloud->OpenWebInterface();
}
}  // namespace Corvane::Utils::UI
