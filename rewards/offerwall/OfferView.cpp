/*
 * Fills one offer row from its record and keeps it in step with the offer wall. Setting the row up
 * looks up missing services, writes the icon and texts, asks for the status and shows the widgets
 * that fit it; clock ticks then rewrite only the timer. Accept and Claim finish by setting the row
 * up again, so their outcome is displayed by the same path as the first showing. These steps share
 * the services and the clock subscription.
 */
#include "rewards/offerwall/OfferView.h"

#include "core/app/App.h"
#include "core/promises/Promise.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "rewards/offerwall/OfferLinks.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/utils/UIExtentions.h"

#include <string>
#include <utility>

namespace Corvane::Zentavo::UI {
using Core::IPromise;
using Core::Promise;
using Core::Ref;
using SharedData::OfferData;
using SharedData::OfferStatus;

namespace {
// The words run one step ahead of the enum names: RewardAvailable reads COMPLETED and Completed
// reads REWARDED. Deleted gives null, which OnSetUp takes as nothing to write.
const char* StatusWord(OfferStatus status) {
  switch (status) {
    case OfferStatus::Available:
      return "AVAILABLE";
    case OfferStatus::InProgress:
      return "IN PROGRESS";
    case OfferStatus::Expired:
      return "EXPIRED";
    case OfferStatus::RewardAvailable:
      return "COMPLETED";
    case OfferStatus::Completed:
      return "REWARDED";
    case OfferStatus::Deleted:
      break;
  }
  return nullptr;
}

/// Writes a server text as it stands: markup in it is shown, never interpreted.
void WritePlain(engine::Text* text, const std::string& value) {
  if (text == nullptr) return;
  text->SetRichTextEnabled(false);
  text->SetText(value);
}

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Hides a component through its game object, so the whole object disappears. A GameObject pointer
// picks the plain overload above instead.
template <class T>
void SetShown(T* component, bool shown) {
  if (component != nullptr) component->GetGameObject()->SetActive(shown);
}

/// The offer an answer reports, or the row's own when the offer is no longer listed (a default record).
const OfferData& Newer(const OfferData& answered, const OfferData& shown) {
  // Both ids must be empty for the answer to count as a default record; one filled id is enough to
  // replace the shown offer.
  return answered.data.id.empty() && answered.data.titleId.empty() ? shown : answered;
}
}  // namespace

void OfferView::Init() {
  // A second pass would add another click listener to the icon button, and one click would then
  // open the store twice.
  if (initialised) return;
  initialised = true;
  if (Windows::AsyncButton* button = acceptButton.Get()) button->Init([this] { return Accept(); });
  if (Windows::AsyncButton* button = claimRewardButton.Get()) button->Init([this] { return Claim(); });
  if (engine::Button* button = gameIconButton.Get()) button->OnClick().AddListener(this, [this] { OpenStore(); });
}

// Fills only the null slots, so services given through SetServices stay, and one that was not
// available yet is looked up again on the next call.
void OfferView::TakeServices() {
  Core::IApp* app = Core::App<>::Core();
  if (app == nullptr) return;
  if (services.offerWall == nullptr) services.offerWall = app->GetModule<Core::ICustomOfferWall>();
  if (services.net == nullptr) services.net = app->Net();
  if (services.serverTime == nullptr) services.serverTime = app->ServerTime();
  if (services.windows == nullptr) services.windows = app->WindowsManager();
}

void OfferView::OnEnable() { FollowClock(); }

// Dropping the subscription stops the timer writes while the row is inactive and lets the next
// OnEnable subscribe anew.
void OfferView::OnDisable() { clock.Reset(); }

void OfferView::FollowClock() {
  // Returning when already subscribed lets both OnEnable and OnSetUp call this. A row enabled
  // before its first set-up may have no time service yet, so OnSetUp tries again.
  if (clock || services.serverTime == nullptr) return;
  clock = services.serverTime->Now().OnValueChanged().SubscribeScoped([this](const std::int64_t&) { WriteTimer(); });
}

// The cases without a download answer with an already resolved promise of the default icon, so the
// image widget treats them like a fetched picture.
Windows::DownloadabeRawImage::TexturePromise OfferView::IconOf(const SharedData::Offer& offer) {
  using Texture = std::shared_ptr<engine::Texture2D>;
  if (offer.iconUrl.empty()) return Promise<Texture>::Resolved(defaultIcon);
  if (!IsHttpsAddress(offer.iconUrl)) {
    engine::Log::Warning("The icon of offer {} is not an https address and is not fetched", offer.id);
    return Promise<Texture>::Resolved(defaultIcon);
  }
  if (services.net == nullptr) return Promise<Texture>::Resolved(defaultIcon);
  return services.net->DownloadImage(offer.iconUrl);
}

void OfferView::OnSetUp(const OfferData& offer) {
  TakeServices();
  if (IsActiveAndEnabled()) FollowClock();
  if (Windows::DownloadabeRawImage* image = icon.Get()) image->SetUp(IconOf(offer.config));
  WritePlain(titleText.Get(), offer.config.title);
  WritePlain(descriptionText.Get(), offer.config.desc);
  if (engine::Text* text = rewardText.Get()) text->SetText(std::to_string(offer.config.reward));
  // Without an offer wall there is no status to ask for, and the row is shown as available.
  const OfferStatus status =
      services.offerWall != nullptr ? services.offerWall->GetStatus(offer) : OfferStatus::Available;
  if (const char* word = StatusWord(status); word != nullptr && statusText.Get() != nullptr) {
    statusText->SetText(word);
  }
  // Each of these widgets belongs to one status, so the row never asks for two of them together;
  // Expired and Deleted show none.
  SetShown(acceptButton.Get(), status == OfferStatus::Available);
  SetShown(claimRewardButton.Get(), status == OfferStatus::RewardAvailable);
  SetShown(completedState.Get(), status == OfferStatus::Completed);
  SetShown(timerText.Get(), status == OfferStatus::InProgress);
  // Writes the time at once instead of waiting for the next clock tick.
  WriteTimer();
}

void OfferView::WriteTimer() {
  engine::Text* text = timerText.Get();
  if (text == nullptr) return;
  const OfferData& offer = Value();
  const std::chrono::seconds left =
      services.offerWall != nullptr ? services.offerWall->GetTimeLeft(offer) : std::chrono::seconds(0);
  // A passed limit leaves zero or less, which clears the text rather than showing a negative time.
  if (offer.config.hoursLimit <= 0 || left.count() <= 0) {
    text->SetText("");
    return;
  }
  text->SetText(Utils::UI::UIExtentions::ToTimerString(static_cast<std::int64_t>(left.count())));
}

void OfferView::OpenStore() { OpenOfferStore(Value().config.id, Value().config.storeUrl); }

Ref<IPromise<>> OfferView::Accept() {
  TakeServices();
  if (services.offerWall == nullptr) return Promise<>::Resolved();
  // This promise resolves on success and on failure alike, so the button waiting on it gets no
  // rejection from a refused offer.
  Ref<Promise<>> done = Promise<>::Create();
  // The row may be destroyed while the request runs, so the callbacks hold an object reference
  // instead of this. If the row is gone they only settle the promise.
  engine::ObjectRef<OfferView> self(this);
  Ref<IPromise<OfferData>> accepted = services.offerWall->AcceptOffer(Value().config);
  accepted->Done([self, done](const OfferData& offer) {
    // The row is set up before the promise resolves, so whoever waits on it finds the new state in
    // place.
    if (OfferView* row = self.Get()) row->SetUp(Newer(offer, row->Value()));
    done->Resolve();
  });
  accepted->Catch([self, done](const Core::Error&) {
    if (OfferView* row = self.Get()) {
      // Setting the row up with the value it already holds asks for the status again and restores
      // the matching buttons.
      row->SetUp(row->Value());
      if (row->services.windows != nullptr) {
        row->services.windows->Show<Windows::PopUpWindow, std::string>("generic_error");
      }
    }
    done->Resolve();
  });
  return done;
}

// Takes the same course as Accept, but the answer pairs a wallet with the offer; only the offer is
// used here.
Ref<IPromise<>> OfferView::Claim() {
  TakeServices();
  if (services.offerWall == nullptr) return Promise<>::Resolved();
  Ref<Promise<>> done = Promise<>::Create();
  engine::ObjectRef<OfferView> self(this);
  Ref<IPromise<std::pair<Core::Wallet, OfferData>>> claimed = services.offerWall->ClaimOfferReward(Value().config);
  claimed->Done([self, done](const std::pair<Core::Wallet, OfferData>& paid) {
    if (OfferView* row = self.Get()) row->SetUp(Newer(paid.second, row->Value()));
    done->Resolve();
  });
  claimed->Catch([self, done](const Core::Error&) {
    if (OfferView* row = self.Get()) row->SetUp(row->Value());
    done->Resolve();
  });
  return done;
}

// The base class visits its own fields first. The services, the clock subscription and the
// initialised flag are left out, as they are set while running.
void OfferView::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("defaultIcon", defaultIcon);
  visitor.Field("icon", icon);
  visitor.Field("titleText", titleText);
  visitor.Field("descriptionText", descriptionText);
  visitor.Field("rewardText", rewardText);
  visitor.Field("timerText", timerText);
  visitor.Field("acceptButton", acceptButton);
  visitor.Field("claimRewardButton", claimRewardButton);
  visitor.Field("statusText", statusText);
  visitor.Field("completedState", completedState);
  visitor.Field("gameIconButton", gameIconButton);
}
}  // namespace Corvane::Zentavo::UI
