/*
 * Keeps the race HUD in step with the race from three sides. Show resets it from GameManager's
 * mode flags and the FirebaseController values, scoped subscriptions push gold and run time into
 * their texts, and lap and elimination calls come in during the race. A missing text or object is
 * skipped, so a HUD with some parts unset still runs.
 */
#include "screens/hud/GamePlayUi.h"

#include <fmt/format.h>

#include "engine/assets/FieldVisitor.h"
#include "engine/math/ColorUtility.h"
#include "race/flow/GameManager.h"
#include "race/records/MapRecordManager.h"
#include "race/records/RecordFormat.h"
#include "race/tuning/FirebaseController.h"
#include "screens/panels/PanelTexts.h"

namespace GameUI {

void GamePlayUi::Describe(engine::FieldVisitor& visitor) {
  UiPanelBase::Describe(visitor);
  visitor.Field("lapGo", lapGo);
  visitor.Field("lapText", lapText);
  visitor.Field("eliminateGo", eliminateGo);
  visitor.Field("eliminateText", eliminateText);
  visitor.Field("goldPanel", goldPanel);
  visitor.Field("goldText", goldText);
  visitor.Field("timePanel", timePanel);
  visitor.Field("timeText", timeText);
  visitor.Field("finalLapTextAnim", finalLapTextAnim);
}

void GamePlayUi::OnEnable() {
  engine::ObjectRef<GamePlayUi> self = this;
  // Holds a reference and looks the HUD up on each change, so a call after the HUD is gone does
  // nothing. Changes missed while disabled are made good by Show, which reads the count again.
  gold_ = GameManager::GoldCountChanged.SubscribeScoped([self](int gold) {
    GamePlayUi* hud = self.Get();
    if (engine::Text* text = hud ? hud->goldText.Get() : nullptr) text->SetText(std::to_string(gold));
  });
}

void GamePlayUi::OnDisable() { gold_ = {}; }

void GamePlayUi::Show(bool value) {
  UiPanelBase::Show(value);
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const bool bonus = manager->isBonusMode;
  const bool record = manager->isRecordMode;

  bool lapShown = manager->gameMode == GameMode::fixedLap || FirebaseController::ShowLapOnBR;
  // A bonus level of one lap has nothing to count, so this overrides both reasons for showing the
  // block above.
  if (bonus && FirebaseController::LapCountOnBonus <= 1) lapShown = false;
  if (engine::GameObject* lap = lapGo.Get()) lap->SetActive(lapShown);
  SetLapCount(0, manager->lapCount);

  if (engine::GameObject* note = eliminateGo.Get()) note->SetActive(false);

  if (engine::Text* text = goldText.Get()) text->SetText(std::to_string(manager->GoldCount()));
  if (engine::GameObject* gold = goldPanel.Get()) gold->SetActive(FirebaseController::InGameGold || bonus);

  if (engine::GameObject* time = timePanel.Get()) time->SetActive(record);
  // Dropped before the mode is checked, so a timer left from an earlier record run stops feeding
  // the text in the next race.
  time_ = {};
  if (record) {
    ShowTime(0.0f);
    engine::ObjectRef<GamePlayUi> self = this;
    time_ = MapRecordManager::Instance().OnTimeChanged.SubscribeScoped([self](float seconds) {
      if (GamePlayUi* hud = self.Get()) hud->ShowTime(seconds);
    });
  }
}

void GamePlayUi::SetLapCount(int current, int max) {
  // Laps arrive counted from 0. With max 3, current 0 gives "1/3", current 2 gives "3/3" and is at
  // once replaced by the final-lap text, and current 3 gives 4 and leaves the HUD as it was.
  const int shown = current + 1;
  if (shown > max) return;
  engine::Text* text = lapText.Get();
  if (text) text->SetText(fmt::format("{}/{}", shown, max));
  if (shown != max) return;
  if (text) text->SetText(PanelText("finalLap"));
  GameManager* manager = GameManager::Instance();
  const bool shortBonus = manager && manager->isBonusMode && FirebaseController::LapCountOnBonus < 2;
  if (FinalLapTextAnim* title = finalLapTextAnim.Get(); title && !shortBonus) title->StartAnimation();
}

void GamePlayUi::SetEliminateInfo(int /*playerID*/, const std::string& playerName, const engine::Color& color) {
  if (engine::GameObject* note = eliminateGo.Get()) note->SetActive(true);
  // The colour tag goes around the name before it is put into the sentence, so the rest of the
  // translated text keeps its own colour.
  const std::string name =
      fmt::format("<color=#{}>{}</color>", engine::ColorUtility::ToHtmlStringRGB(color), playerName);
  if (engine::Text* text = eliminateText.Get()) text->SetText(ReplaceStars(PanelText("eliminateText"), name));
}

void GamePlayUi::ShowTime(float seconds) {
  if (engine::Text* text = timeText.Get()) text->SetText(RecordFormat::TwoDigits(seconds));
}

}  // namespace GameUI
