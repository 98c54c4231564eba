/*
 * Fills and shows the bonus result screen and answers its three buttons. SetupPanel must run for
 * each new result, because it also clears the flag that limits doubling to once. The two rewarded
 * buttons hand a callback to the advert bridge and do their work only when that callback runs,
 * which may be after the screen has gone. Bridges and managers are looked up at each use and may
 * be null.
 */
#include "screens/bonus/BonusFinishUi.h"

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/InvokeTable.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/coins/CoinManager.h"
#include "race/flow/GameManager.h"
#include "screens/panels/PanelTexts.h"

namespace GameUI {

void BonusFinishUi::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("goldCount", goldCount);
  visitor.Field("raceAgainButton", raceAgainButton);
  visitor.Field("doubleRewardButton", doubleRewardButton);
  visitor.Field("bonusLetters", bonusLetters);
  visitor.Field("levelImage", levelImage);
  visitor.Field("bonusTextForeign", bonusTextForeign);
  visitor.Field("levelTextForeign", levelTextForeign);
}

// Maps handler names to methods, so the strings must match the names the callers use. The table is
// built on the first call and shared by all instances.
const engine::InvokeTable& BonusFinishUi::Invokables() const {
  static const engine::InvokeTable table =
      engine::InvokeTable::Of<BonusFinishUi>({{"DoubleRewardButtonClicked", &BonusFinishUi::DoubleRewardButtonClicked},
                                              {"RaceAgainButtonClicked", &BonusFinishUi::RaceAgainButtonClicked},
                                              {"ExitButtonClicked", &BonusFinishUi::ExitButtonClicked}});
  return table;
}

void BonusFinishUi::SetupPanel(int coins) {
  doubled_ = false;
  if (engine::Text* text = goldCount.Get()) text->SetText(std::to_string(coins));
  GetGameObject()->SetActive(true);
  const IAdManager* ads = Bridge<IAdManager>::Get();
  // Without an advert bridge the button is hidden, just as when no rewarded advert is ready.
  if (engine::GameObject* button = raceAgainButton.Get()) button->SetActive(ads && ads->isRewardedReady());
  if (engine::GameObject* button = doubleRewardButton.Get()) button->SetActive(true);
  // The two title sets are switched in opposition, so exactly one language variant is visible,
  // even when the screen is reused after a language change.
  const bool english = PanelLanguageIsEnglish();
  for (const auto& letter : bonusLetters) {
    if (engine::GameObject* object = letter.Get()) object->SetActive(english);
  }
  if (engine::GameObject* image = levelImage.Get()) image->SetActive(english);
  if (engine::Text* text = bonusTextForeign.Get()) text->GetGameObject()->SetActive(!english);
  if (engine::Text* text = levelTextForeign.Get()) text->GetGameObject()->SetActive(!english);
}

void BonusFinishUi::DoubleRewardButtonClicked() {
  IAdManager* ads = Bridge<IAdManager>::Get();
  if (!ads || doubled_) return;
  // The advert can outlast this screen, so the callback holds an object reference and checks it
  // instead of keeping a raw this.
  engine::ObjectRef<BonusFinishUi> self = this;
  ads->showRewarded([self] {
    if (BonusFinishUi* screen = self.Get()) screen->OnDoubleReward();
  });
}

void BonusFinishUi::OnDoubleReward() {
  // Two presses can both end in a reward; the coins of one result double once.
  if (doubled_) return;
  // Set before the coins are touched, so a second reward that arrives later stops at the check
  // above.
  doubled_ = true;
  if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::Money2X, "");
  CoinManager* coins = CoinManager::instance();
  if (coins) coins->DoubleReward();
  // The text is read back from the coin manager after the doubling, so the screen shows the stored
  // total and not a sum of its own.
  if (engine::Text* text = goldCount.Get(); text && coins) {
    text->SetText(std::to_string(coins->collectedCoinCountInOneLevel));
  }
  if (engine::GameObject* button = doubleRewardButton.Get()) button->SetActive(false);
}

void BonusFinishUi::RaceAgainButtonClicked() {
  // The click is reported before the bridge is checked, so it counts even when no advert can be
  // shown.
  if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->BonusRewardedButtonClicked();
  IAdManager* ads = Bridge<IAdManager>::Get();
  if (!ads) return;
  // Nothing of this screen is captured: the manager is looked up when the reward arrives, so the
  // restart works even if the screen was destroyed meanwhile.
  ads->showRewarded([] {
    if (GameManager* manager = GameManager::Instance()) manager->RestartBonusLevel();
    if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::SecondChance, "");
    if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->BonusRewardedButtonCompleted();
  });
}

void BonusFinishUi::ExitButtonClicked() {
  if (GameManager* manager = GameManager::Instance()) manager->ExitOnBonus();
}

}  // namespace GameUI
