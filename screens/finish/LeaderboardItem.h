#pragma once

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"

namespace GameUI {

/// One row of the finish panel's leaderboard. Its place number is laid out with the row and never written; a fill
/// writes the racer's name, shows the crown on place 1 and colours the row of the player's own racer.
class LeaderboardItem : public engine::Behaviour {
  ENGINE_TYPE(LeaderboardItem)

  /// The row's place number, fixed in the layout.
  engine::ObjectRef<engine::Text> rankText;
  engine::ObjectRef<engine::Text> playerNameText;
  engine::ObjectRef<engine::GameObject> crownImage;
  engine::Color firstPlayerBgColor = engine::Color(1.0f, 0.8f, 0.25f, 1.0f);
  engine::Color defaultBgColor = engine::Color(1.0f, 1.0f, 1.0f, 0.85f);
  engine::Color firstPlayerNameColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  engine::Color defaultNameColor = engine::Color(0.2f, 0.22f, 0.3f, 1.0f);

  void Describe(engine::FieldVisitor& visitor) override;
  /// Finds the row's own background image.
  void Awake() override;

  /// Shows `username` on the row; the crown exactly for `rank` 1; the player's colours when `isMyPlayer`.
  void SetItem(int rank, const std::string& username, bool isMyPlayer);

 private:
  engine::ObjectRef<engine::Image> _bgImage;
};

}  // namespace GameUI
