#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationJson.h"
#include "engine/assets/AssetJson.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonRecord.h"
#include "ui/lists/ElementFor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ZentavoSDK::FortuneWheel {
/// One face of the fortune wheel: an amount of Quibs with the icon the template maps to it. A tap does nothing.
class FortuneWheelReward : public Corvane::Utils::UI::ElementFor<std::int32_t> {
  ENGINE_TYPE(FortuneWheelReward)

 public:
  /// The icon of faces holding `amount`.
  struct QuibIcon {
    std::int32_t amount = 0;
    std::shared_ptr<engine::Sprite> icon;

    ENGINE_RECORD(QuibIcon, amount, icon)
  };

  /// Plays the victory animation: the icon scaled by `victoryCurve` over half a second, then back to 1.
  void SetVictorious();
  /// The face's amount as written on it.
  const engine::Text* RewardAmount() const { return rewardAmount.Get(); }

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  /// Resets the icon's scale, writes the amount and picks its icon: the map's first entry unless one matches.
  void OnSetUp(const std::int32_t& amount) override;

 private:
  engine::Routine VictoryRoutine();
  void SetIconScale(float scale);

  engine::ObjectRef<engine::Image> rewardIcon;
  engine::ObjectRef<engine::Text> rewardAmount;
  engine::AnimationCurve victoryCurve;
  std::vector<QuibIcon> iconsMap;
};
}  // namespace ZentavoSDK::FortuneWheel
