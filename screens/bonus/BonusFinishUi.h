#pragma once

#include <vector>

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace GameUI {

/// The result screen of a bonus level: the coins won, a rewarded button that doubles them once, a rewarded button
/// that races the bonus level again (offered only while rewarded adverts are), and the exit to the main menu.
class BonusFinishUi : public engine::Behaviour {
  ENGINE_TYPE(BonusFinishUi)

  engine::ObjectRef<engine::Text> goldCount;
  engine::ObjectRef<engine::GameObject> raceAgainButton;
  engine::ObjectRef<engine::GameObject> doubleRewardButton;
  /// The English title: its letters and its second line.
  std::vector<engine::ObjectRef<engine::GameObject>> bonusLetters;
  engine::ObjectRef<engine::GameObject> levelImage;
  /// The translated title and second line, used with every other language.
  engine::ObjectRef<engine::Text> bonusTextForeign;
  engine::ObjectRef<engine::Text> levelTextForeign;

  void Describe(engine::FieldVisitor& visitor) override;
  const engine::InvokeTable& Invokables() const override;

  /// Shows the screen for a bonus level that won `goldCount` coins.
  void SetupPanel(int goldCount);
  /// A rewarded advert; its reward doubles the level's coins, at most once per result.
  void DoubleRewardButtonClicked();
  /// A rewarded advert; its reward races the bonus level again.
  void RaceAgainButtonClicked();
  /// Back to the main menu.
  void ExitButtonClicked();

 private:
  void OnDoubleReward();

  /// The coins of the result shown were doubled.
  bool doubled_ = false;
};

}  // namespace GameUI
