/*
 * Runs the button that trades a rewarded advert for gold. A click asks the advert manager for the
 * advert, and the advert's callback leads to `Reward`, which pays, reports the event and hides the
 * button. `FinishUi` refreshes the texts and shows the button again after a won race.
 */
#include "screens/finish/GetCoinButton.h"

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/flow/GameManager.h"
#include "screens/panels/PanelTexts.h"

namespace GameUI {

void GetCoinButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("CoinCount", CoinCount);
  visitor.Field("title", title);
  visitor.Field("count", count);
}

void GetCoinButton::Start() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) return;
  engine::ObjectRef<GetCoinButton> self = this;
  button->OnClick().AddListener([self] {
    if (GetCoinButton* coin = self.Get()) coin->OnClick();
  });
}

void GetCoinButton::UpdateInfo() {
  if (engine::Text* text = title.Get()) text->SetText(PanelText("get"));
  if (engine::Text* text = count.Get()) text->SetText(std::to_string(CoinCount));
}

void GetCoinButton::OnClick() {
  IAdManager* ads = Bridge<IAdManager>::Get();
  if (!ads) return;  // no advert to watch, no gold
  // The button may be destroyed while the advert plays; the callback then finds nothing and pays
  // nothing.
  engine::ObjectRef<GetCoinButton> self = this;
  ads->showRewarded([self] {
    if (GetCoinButton* coin = self.Get()) coin->Reward();
  });
}

void GetCoinButton::Reward() {
  // Adds to the total held when the advert ends, not at the click: 250 gold becomes 350 with the
  // default `CoinCount`.
  if (GameManager* manager = GameManager::Instance()) manager->SetGoldCount(manager->GoldCount() + CoinCount);
  if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::GetMoreMoneyForAds, "");
  GetGameObject()->SetActive(false);
}

}  // namespace GameUI
