/*
 * Registers the window manager and the UI classes with the engine's type registry in one pass. The
 * manager goes through the core module helper, which also takes its base class and interface; the
 * other classes are registered directly. Where a class extends another registered UI class, Base<>
 * states that relation by hand. In this list a base stands ahead of the classes that name it:
 * Window before the windows, Element before the buttons and entry views built on it.
 */
#include "ui/UiTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/account/CloudAuthButton.h"
#include "ui/account/CloudManagerWindow.h"
#include "ui/account/CloudSaveValueDescription.h"
#include "ui/account/ConnectionPanel.h"
#include "ui/account/FacebookLoginButton.h"
#include "ui/account/LinkFacebookButton.h"
#include "ui/account/SyncCloudSaveWindowPopUp.h"
#include "ui/ads/AdLoadingWindow.h"
#include "ui/animation/CustomLoopAnimation.h"
#include "ui/animation/ManualAnimator.h"
#include "ui/animation/Rotator.h"
#include "ui/effects/Effect.h"
#include "ui/effects/PopText.h"
#include "ui/language/LanguageButton.h"
#include "ui/language/LanguageSelectorWindow.h"
#include "ui/leaderboards/LeaderboardButton.h"
#include "ui/leaderboards/LeaderboardEntryView.h"
#include "ui/leaderboards/LeaderboardWindow.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/messages/DialogWindow.h"
#include "ui/messages/EnterTextWindow.h"
#include "ui/messages/PopUpMessage.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/messages/ProcessWindow.h"
#include "ui/privacy/PrivacyPolicyWindow.h"
#include "ui/rateus/RateUsWindow.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/BounceAnimation.h"
#include "ui/widgets/ButtonClickBounce.h"
#include "ui/widgets/ClickReminder.h"
#include "ui/widgets/DownloadabeRawImage.h"
#include "ui/widgets/HyperLink.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/widgets/Physics2DButton.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/widgets/StarBar.h"
#include "ui/widgets/StarElement.h"
#include "ui/widgets/Toolbar.h"
#include "ui/widgets/ToolbarButton.h"
#include "ui/widgets/WalletView.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/TopBar.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowCover.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Windows {
void UiTypes::Register(engine::TypeRegistry& registry) {
  // The manager is the one entry registered as a module: BehaviourModule is given as its base and
  // IWindowsManager as its interface. It is also the only one here with an explicit name.
  Core::CoreModuleTypes::RegisterModule<WindowsManager, Core::BehaviourModule, Core::IWindowsManager>(registry,
                                                                                                      "WindowsManager");
  registry.Register<Window>();
  registry.Register<RootCanvas>();
  registry.Register<TopBar>();
  registry.Register<WindowCover>();
  // From here to RateUsWindow each entry names Window as its base. A new window needs the same
  // link, or the registry is not told that it is a Window.
  registry.Register<PopUpWindow>().Base<Window>();
  registry.Register<PopUpMessage>().Base<Window>();
  registry.Register<DialogWindow>().Base<Window>();
  registry.Register<EnterTextWindow>().Base<Window>();
  registry.Register<ProcessWindow>().Base<Window>();
  registry.Register<LanguageSelectorWindow>().Base<Window>();
  registry.Register<AdLoadingWindow>().Base<Window>();
  registry.Register<PrivacyPolicyWindow>().Base<Window>();
  registry.Register<RateUsManager::RateUsWindow>().Base<Window>();
  // These widgets and animations are registered without a base, so their entries say nothing about
  // what they derive from.
  registry.Register<BounceAnimation>();
  registry.Register<ButtonClickBounce>();
  registry.Register<Physics2DButton>();
  registry.Register<AsyncButton>();
  registry.Register<SimpleToggle>();
  registry.Register<HyperLink>();
  registry.Register<DownloadabeRawImage>();
  registry.Register<LocalizedText>();
  registry.Register<WalletView>();
  registry.Register<ClickReminder>();
  registry.Register<CustomLoopAnimation>();
  registry.Register<Rotator>();
  registry.Register<Effect>();
  registry.Register<PopText>();
  registry.Register<ManualAnimator>();
  registry.Register<Utils::UI::Element>();
  registry.Register<Utils::UI::ElementSet>();
  // The link goes to ElementSet, the nearest registered class, and not to Element, which is a
  // separate entry with no stated relation to the sets.
  registry.Register<Utils::UI::InfiniteElementSet>().Base<Utils::UI::ElementSet>();
  registry.Register<Utils::UI::Toolbar>();
  registry.Register<Utils::UI::ToolbarButton>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::StarBar>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::StarElement>().Base<Utils::UI::Element>();
  registry.Register<LanguageButton>().Base<Utils::UI::Element>();
  // The connection panel and the three account buttons carry no Base<>, unlike LanguageButton
  // above, which is recorded as an Element.
  registry.Register<Utils::UI::ConnectionPanel>();
  registry.Register<Utils::UI::CloudAuthButton>();
  registry.Register<Utils::UI::FacebookLoginButton>();
  registry.Register<Utils::UI::LinkFacebookButton>();
  // Window is the base named here, although CloudManagerWindow's own code calls up to
  // WindowWithArgs. The registry therefore learns of the relation to Window and not of that layer.
  registry.Register<Utils::UI::CloudManagerWindow>().Base<Window>();
  registry.Register<Utils::UI::SyncCloudSaveWindowPopUp>().Base<Window>();
  registry.Register<Utils::UI::CloudSaveValueDescription>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::LeaderboardWindow>().Base<Window>();
  registry.Register<Utils::UI::LeaderboardEntryView>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::LeaderboardButton>().Base<Utils::UI::Element>();
}
}  // namespace Corvane::Windows
