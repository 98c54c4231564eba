#pragma once

#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "core/shareddata/OfferData.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "ui/lists/ElementFor.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/DownloadabeRawImage.h"

#include <memory>

namespace Corvane::Zentavo::UI {
/// What a row uses; those left null are taken from the application when the row is set up.
struct OfferViewServices {
  Core::ICustomOfferWall* offerWall = nullptr;
  Core::INetworkManager* net = nullptr;
  Core::IServerTime* serverTime = nullptr;
  Core::IWindowsManager* windows = nullptr;
};

/// One offer of the offer wall's list: its icon, texts, status word and countdown, with the accept and claim buttons
/// of the states that allow them. Offer texts come from the server and are shown as plain text; icons and store
/// addresses are fetched and opened only over https. A failed accept shows the "generic_error" message; a failed
/// claim shows nothing. Either way the row shows the offer's state again once the server has answered.
class OfferView : public Utils::UI::ElementFor<SharedData::OfferData> {
  ENGINE_TYPE(OfferView)

 public:
  /// Binds the buttons; a list calls it once on each row it makes.
  void Init() override;
  /// Follows the server clock while the row is active.
  void OnEnable() override;
  void OnDisable() override;

  /// The accept and claim steps the buttons run; each resolves once the row shows the answer.
  Core::Ref<Core::IPromise<>> Accept();
  Core::Ref<Core::IPromise<>> Claim();
  /// Opens the offer's store address when it has one.
  void OpenStore();

  void SetServices(OfferViewServices value) { services = value; }
  const OfferViewServices& Services() const { return services; }

  void Describe(engine::FieldVisitor& visitor) override;

  std::shared_ptr<engine::Texture2D> defaultIcon;
  engine::ObjectRef<Windows::DownloadabeRawImage> icon;
  engine::ObjectRef<engine::Text> titleText;
  engine::ObjectRef<engine::Text> descriptionText;
  engine::ObjectRef<engine::Text> rewardText;
  engine::ObjectRef<engine::Text> timerText;
  engine::ObjectRef<Windows::AsyncButton> acceptButton;
  engine::ObjectRef<Windows::AsyncButton> claimRewardButton;
  engine::ObjectRef<engine::Text> statusText;
  engine::ObjectRef<engine::GameObject> completedState;
  engine::ObjectRef<engine::Button> gameIconButton;

 protected:
  void OnClicked() override {}
  void OnSetUp(const SharedData::OfferData& offer) override;

 private:
  void TakeServices();
  void FollowClock();
  void WriteTimer();
  Windows::DownloadabeRawImage::TexturePromise IconOf(const SharedData::Offer& offer);

  OfferViewServices services;
  engine::ScopedSubscription clock;
  bool initialised = false;
};
}  // namespace Corvane::Zentavo::UI
