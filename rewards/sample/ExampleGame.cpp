/*
 * Exercises the SDK facade from a test scene. Start wires the buttons, follows the connection
 * state and then calls Init, which launches the SDK and the lotteries side by side. The SDK's
 * success and failure callbacks and later connection changes all switch between the same loading,
 * main and error objects, so whichever comes last decides what is visible. Update turns key
 * presses into lottery enrolments whose results go to the log. Callbacks that touch the scene
 * check an ObjectRef first, because the scene may be gone when a promise settles.
 */
#include "rewards/sample/ExampleGame.h"

#include <string>
#include <utility>

#include "core/promises/Error.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/Input.h"
#include "engine/json/JsonUtility.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/lottery/LotteryModels.h"
#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK {
namespace {
// Gives the log a readable name. A value outside the listed cases leaves the switch and is
// reported as "UnknownError"; with no default branch, a compiler can warn when a new enumerator is
// not handled.
const char* ResultTypeName(Lottery::Models::LotteryResultType type) {
  switch (type) {
    case Lottery::Models::LotteryResultType::Success:
      return "Success";
    case Lottery::Models::LotteryResultType::ConnectionError:
      return "ConnectionError";
    case Lottery::Models::LotteryResultType::UnknownError:
      return "UnknownError";
    case Lottery::Models::LotteryResultType::InvalidRequest:
      return "InvalidRequest";
  }
  return "UnknownError";
}

const char* Flag(bool value) { return value ? "True" : "False"; }

void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool active) {
  if (object.Get() != nullptr) object->SetActive(active);
}
// Overload for components such as texts and buttons: it switches the whole game object that
// carries the component, not just the component. Like the overload above, it ignores an unassigned
// reference, so a scene may leave out some of these objects.
template <class C>
void SetActive(const engine::ObjectRef<C>& component, bool active) {
  if (component.Get() != nullptr) component->GetGameObject()->SetActive(active);
}
/// Runs `action` on every click of `button`.
template <class Action>
void OnClick(const engine::ObjectRef<engine::Button>& button, const void* key, Action action) {
  if (button.Get() != nullptr) button->OnClick().AddListener(key, std::move(action));
}
}  // namespace

void ExampleGame::Start() {
  ConnectButtons();
  engine::ObjectRef<ExampleGame> self(this);
  // Subscribes before Init starts the SDK, so that a connection change during the start is not
  // missed.
  connected = Zentavo::Connected().OnValueChanged().SubscribeScoped([self](const bool& value) {
    if (self.Get() != nullptr) self->OnConnectedChanged(value);
  });
  Init();
}

// Handlers that work on this object capture `self` and test it. Those that only call static
// Zentavo functions capture nothing, so they do not depend on this object at all.
void ExampleGame::ConnectButtons() {
  engine::ObjectRef<ExampleGame> self(this);
  OnClick(incrementQuestButton, this, [self] {
    if (self.Get() != nullptr) self->IncrementTestQuests();
  });
  OnClick(incrementAchievementButton, this, [self] {
    if (self.Get() != nullptr) self->IncrementTestAchievement();
  });
  OnClick(showProgressButton, this, [] { Zentavo::OpenInterface(); });
  OnClick(watchRewardedAdButton, this, [] {
    // The message appears when the advert's promise is fulfilled, and `earned` tells whether the
    // reward was granted, for example "rewarded: True".
    Zentavo::ShowRewardedAd({}, true)->Done(
        [](const bool& earned) { Zentavo::ShowMessage(std::string("rewarded: ") + Flag(earned)); });
  });
  OnClick(watchInterstitialAdButton, this, [] {
    Zentavo::ShowInterstitialAfterRewardedAdRefused()->Done([] {
      Zentavo::ShowMessage("interstitial shown")->Catch([](const Corvane::Core::Error& error) {
        Zentavo::ShowMessage(Corvane::Core::ErrorMessage(error));
      });
    });
  });
  OnClick(toggleBanner, this, [self] {
    if (self.Get() != nullptr) self->ToggleBanner();
  });
  // The click itself changes no screen; the error and this button stay up until a callback such as
  // OnConnectedChanged(true) replaces them.
  OnClick(retryButton, this, [] { Zentavo::Reconnect(); });
  OnClick(spendQuib, this, [] {
    Zentavo::SpendQuibs(1)->Done([](const bool& spent) { engine::Log::Info(std::string("spent: ") + Flag(spent)); });
  });
  OnClick(showRateUs, this, [] { Zentavo::ShowRateUsWindow(); });
}

// Resets the scene to loading only, so an error or main screen left active in the scene does not
// show during the start. One of the two SDK callbacks later takes the loading object down.
void ExampleGame::Init() {
  SetActive(retryButton, false);
  SetActive(mainScreen, false);
  SetActive(errorText, false);
  SetActive(loadingObject, true);
  engine::ObjectRef<ExampleGame> self(this);
  Zentavo::Init(
      [self] {
        if (self.Get() != nullptr) self->OnZentavoInitialized();
      },
      [self](const std::exception& error) {
        if (self.Get() != nullptr) self->OnZentavoFailed(error);
      });
  // The lotteries do not wait for the SDK callbacks above. The change event is subscribed to only
  // once they are ready, and its handler needs no `self` because it only logs the state.
  Lottery::Lottery::Init()->Done([self] {
    if (self.Get() == nullptr) return;
    self->lotteryChanged = Lottery::InstantLotteryHandler::OnInstantLotteryChanged().SubscribeScoped(
        [](const Lottery::Models::InstantLotteryState& state) {
          engine::Log::Info("changed: " + engine::JsonUtility::ToJson(state));
        });
  });
}

void ExampleGame::OnZentavoInitialized() {
  SetActive(loadingObject, false);
  SetActive(mainScreen, true);
  Corvane::Core::IStatefulEvent<std::int32_t>& balance = Zentavo::Quibs();
  // Writes the present balance straight away, since the subscription below reports only later
  // changes and the text would otherwise keep its scene content until the first one.
  if (quibsAmountText.Get() != nullptr) quibsAmountText->SetText(std::to_string(balance.Value()));
  engine::ObjectRef<ExampleGame> self(this);
  quibs = balance.OnValueChanged().SubscribeScoped([self](const std::int32_t& amount) {
    if (self.Get() != nullptr && self->quibsAmountText.Get() != nullptr)
      self->quibsAmountText->SetText(std::to_string(amount));
  });
  engine::Log::Info("ZENTAVO: Initialized successfully!");
}

// Shows the exception's own text, unlike a lost connection, which shows a fixed word. The text is
// copied to the label here because `error` is only borrowed for the call.
void ExampleGame::OnZentavoFailed(const std::exception& error) {
  SetActive(mainScreen, false);
  SetActive(loadingObject, false);
  SetActive(errorText, true);
  if (errorText.Get() != nullptr) errorText->SetText(error.what());
  SetActive(retryButton, true);
  engine::Log::Error(std::string("ZENTAVO: Intialization failed: ") + error.what());
}

// Both branches set all four objects, so the result does not depend on which screen was up before.
// A successful reconnect therefore also clears the error screen left by OnZentavoFailed.
void ExampleGame::OnConnectedChanged(bool isConnected) {
  if (isConnected) {
    SetActive(errorText, false);
    SetActive(retryButton, false);
    SetActive(loadingObject, false);
    SetActive(mainScreen, true);
    return;
  }
  SetActive(loadingObject, false);
  SetActive(mainScreen, false);
  SetActive(errorText, true);
  if (errorText.Get() != nullptr) errorText->SetText("Disconnected");
  SetActive(retryButton, true);
}

// The button is disabled until the promise settles, so quick clicks cannot start overlapping
// increments. The callbacks hold a reference to the button alone, as they need nothing else from
// this object.
void ExampleGame::IncrementTestQuests() {
  if (incrementQuestButton.Get() != nullptr) incrementQuestButton->SetInteractable(false);
  engine::ObjectRef<engine::Button> button = incrementQuestButton;
  auto done = Zentavo::IncrementQuest("test_quest", 1);
  done->Done([button] {
    engine::Log::Info("Quest incremented!");
    if (button.Get() != nullptr) button->SetInteractable(true);
  });
  // Failure has to enable the button as well, or one error would leave it disabled for good.
  done->Catch([button](const Corvane::Core::Error& error) {
    engine::Log::Exception(error);
    if (button.Get() != nullptr) button->SetInteractable(true);
  });
}

// Follows the same disable, request, enable cycle as IncrementTestQuests, with its own button, so
// a quest and an achievement increment can run at the same time.
void ExampleGame::IncrementTestAchievement() {
  if (incrementAchievementButton.Get() != nullptr) incrementAchievementButton->SetInteractable(false);
  engine::ObjectRef<engine::Button> button = incrementAchievementButton;
  auto done = Zentavo::IncrementAchievement("test_achievement", 1);
  done->Done([button] {
    engine::Log::Info("Achievement incremented!");
    if (button.Get() != nullptr) button->SetInteractable(true);
  });
  done->Catch([button](const Corvane::Core::Error& error) {
    engine::Log::Exception(error);
    if (button.Get() != nullptr) button->SetInteractable(true);
  });
}

// Asks for the opposite of the current state: a banner reported as shown leads to
// SetBannerShown(false).
void ExampleGame::ToggleBanner() { Zentavo::SetBannerShown(!Zentavo::IsBannerShown().Value()); }

// The keys are tested independently, so pressing both in one frame enrols in both lotteries.
void ExampleGame::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Enroll(spaceLottery);
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) Enroll(keyALottery);
}

void ExampleGame::Enroll(const char* lottery) {
  // Before the lotteries are ready the handler throws; the key press then does nothing.
  if (!Lottery::Lottery::Initialized()) return;
  Lottery::Lottery::Instant().Enroll(lottery)->Done([](const Lottery::Models::LotteryResult& result) {
    engine::Log::Info("{} {}", ResultTypeName(result.type), result.rewardAmount);
    // Checked again because the result arrives later, and the lotteries may no longer be ready by
    // then.
    if (!Lottery::Lottery::Initialized()) return;
    std::pair<std::int32_t, std::int32_t> progress;
    // The lock reported is that of `keyALottery` whichever key was pressed: Space logs the result
    // for "test3" and then the lock of "test". IsLocked fills `progress`, which is read only when
    // it returns true.
    if (Lottery::Lottery::Instant().IsLocked(keyALottery, progress))
      engine::Log::Error("locked: {}, {}", progress.first, progress.second);
    else
      engine::Log::Error("not locked");
  });
}

// Each field is visited under its own name, so renaming a string here would break the match with
// data stored under the old name. The subscriptions are left out, as they are made at run time.
void ExampleGame::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingObject", loadingObject);
  visitor.Field("mainScreen", mainScreen);
  visitor.Field("quibsAmountText", quibsAmountText);
  visitor.Field("errorText", errorText);
  visitor.Field("incrementQuestButton", incrementQuestButton);
  visitor.Field("incrementAchievementButton", incrementAchievementButton);
  visitor.Field("showProgressButton", showProgressButton);
  visitor.Field("watchRewardedAdButton", watchRewardedAdButton);
  visitor.Field("watchInterstitialAdButton", watchInterstitialAdButton);
  visitor.Field("toggleBanner", toggleBanner);
  visitor.Field("retryButton", retryButton);
  visitor.Field("showRateUs", showRateUs);
  visitor.Field("spendQuib", spendQuib);
}
}  // namespace ZentavoSDK
