#pragma once

#include "core/interfaces/ILeaderboard.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"

namespace Corvane::Utils::UI {
/// A row naming a leaderboard by its localised title. A tap does nothing.
class LeaderboardButton : public ElementFor<Core::ILeaderboard*> {
  ENGINE_TYPE(LeaderboardButton)

 public:
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  void OnSetUp(Core::ILeaderboard* const& board) override;

 private:
  engine::ObjectRef<engine::Text> nameText;
};
}  // namespace Corvane::Utils::UI
