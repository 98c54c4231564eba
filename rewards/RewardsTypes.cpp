#include "rewards/RewardsTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "core/modules/Module.h"
#include "engine/assets/TypeRegistry.h"
#include "rewards/buttons/CompleteQuestForAdButton.h"
#include "rewards/buttons/OpenProgressTrackerButton.h"
#include "rewards/fortunewheel/FortuneWheelReward.h"
#include "rewards/fortunewheel/FortuneWheelWindow.h"
#include "rewards/fortunewheel/ShowFortuneWheelButton.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "rewards/offerwall/OpenOfferWallButton.h"
#include "rewards/offerwall/ZentavoOfferWall.h"
#include "rewards/progress/ProgressTracker.h"
#include "rewards/progress/ProgressTrackerConfig.h"
#include "rewards/progress/ui/AchievementView.h"
#include "rewards/progress/ui/NotificationWindow.h"
#include "rewards/progress/ui/ProgressNotificator.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "rewards/progress/ui/QuestView.h"
#include "rewards/progress/ui/TabPanel.h"
#include "rewards/sample/ExampleGame.h"
#include "rewards/sdk/ModuleManifest.h"
#include "rewards/sdk/ZentavoAppBoot.h"
#include "rewards/sdk/ZentavoBootstrap.h"
#include "rewards/sdk/ZentavoConfig.h"
#include "services/config/SyncedConfig.h"
#include "ui/lists/Element.h"
#include "ui/windows/Window.h"

namespace Corvane {
void RewardsTypes::Register(engine::TypeRegistry& registry) {
  Core::CoreModuleTypes::RegisterModule<ProgressTracker::ProgressTracker, Core::Module, Core::IProgressTracker>(
      registry, "ProgressTracker");
  // The tracker's settings are kept in step with the title data of the same name.
  registry.Register<ProgressTracker::ProgressTrackerConfig>().Base<Core::ModuleConfig>().With(
      Playfab::SyncedConfigType::Of<ProgressTracker::ProgressTrackerConfig>());
  Core::CoreModuleTypes::RegisterModule<OfferWall::OfferWallReceiver, Core::Module, Core::IOfferWallReceiver>(
      registry, "OfferWallReceiver");
  registry.Register<FyberManager::OpenOfferWallButton>();
  // The in-app offer wall and the row of its list.
  Core::CoreModuleTypes::RegisterModule<Zentavo::ZentavoOfferWall, Core::Module, Core::ICustomOfferWall>(
      registry, "ZentavoOfferWall");
  registry.Register<Zentavo::UI::OfferView>().Base<Utils::UI::Element>();
  // The progress tracker's windows, rows and badge.
  registry.Register<ProgressTracker::UI::ProgressTrackerWindow>().Base<Windows::Window>();
  registry.Register<ProgressTracker::UI::NotificationWindow>().Base<Windows::Window>();
  registry.Register<ProgressTracker::UI::TabPanel>();
  registry.Register<ProgressTracker::UI::QuestView>().Base<Utils::UI::Element>();
  registry.Register<ProgressTracker::UI::AchievementView>().Base<Utils::UI::Element>();
  registry.Register<ProgressTracker::UI::ProgressNotificator>();
  // The SDK's scene buttons and its sample scene.
  registry.Register<ZentavoSDK::UI::OpenProgressTrackerButton>();
  registry.Register<ZentavoSDK::CompleteQuestForAdButton>();
  registry.Register<ZentavoSDK::ExampleGame>();
  // The SDK's application: its manifest, settings, boot and scene entry point.
  registry.Register<ZentavoSDK::ModuleManifest>().Base<Core::BaseModuleManifest>();
  registry.Register<ZentavoSDK::ZentavoConfig>();
  registry.Register<ZentavoSDK::ZentavoAppBoot>();
  registry.Register<ZentavoSDK::ZentavoBootstrap>();
  // The fortune wheel: its window, its faces and the scene button that opens it.
  registry.Register<ZentavoSDK::FortuneWheel::FortuneWheelWindow>().Base<Windows::Window>();
  registry.Register<ZentavoSDK::FortuneWheel::FortuneWheelReward>().Base<Utils::UI::Element>();
  registry.Register<ZentavoSDK::FortuneWheel::ShowFortuneWheelButton>();
}
}  // namespace Corvane
