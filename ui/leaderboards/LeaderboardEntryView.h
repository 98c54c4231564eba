#pragma once

#include "core/interfaces/LeaderboardPlayerEntry.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"
#include "ui/widgets/DownloadabeRawImage.h"

namespace Corvane::Utils::UI {
/// One leaderboard row: the player's name, position and score, with the avatar and the value icon where the row has
/// them. A tap does nothing. The entry belongs to its leaderboard.
class LeaderboardEntryView : public ElementFor<Core::LeaderboardPlayerEntry*> {
  ENGINE_TYPE(LeaderboardEntryView)

 public:
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  void OnSetUp(Core::LeaderboardPlayerEntry* const& entry) override;

 private:
  engine::ObjectRef<engine::Text> displayName;
  engine::ObjectRef<engine::Text> position;
  engine::ObjectRef<engine::Text> score;
  engine::ObjectRef<Windows::DownloadabeRawImage> avatar;
  engine::ObjectRef<engine::Image> valueIcon;
};
}  // namespace Corvane::Utils::UI
