/*
 * Shows one amount on the wheel, with its icon, and plays the winning face's animation as a
 * coroutine that rescales the icon each frame.
 */
#include "rewards/fortunewheel/FortuneWheelReward.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>

namespace ZentavoSDK::FortuneWheel {
void FortuneWheelReward::OnSetUp(const std::int32_t& amount) {
  SetIconScale(1);
  if (engine::Text* text = rewardAmount.Get()) text->SetText(std::to_string(amount));
  engine::Image* icon = rewardIcon.Get();
  if (icon == nullptr || iconsMap.empty()) return;
  // The first entry is the fallback; among entries with the same amount the earliest match wins.
  icon->SetSprite(iconsMap.front().icon);
  for (const QuibIcon& entry : iconsMap) {
    if (entry.amount == amount) {
      icon->SetSprite(entry.icon);
      break;
    }
  }
}

void FortuneWheelReward::SetVictorious() { StartCoroutine(VictoryRoutine()); }

engine::Routine FortuneWheelReward::VictoryRoutine() {
  for (float t = 0; t < 1;) {
    // Doubling the frame time brings t to 1 in half a second: frames of 0.125 s give 0.25, 0.5,
    // 0.75 and 1. The last value can exceed 1.
    t += 2 * engine::Time::DeltaTime();
    SetIconScale(victoryCurve.Evaluate(t));
    co_await engine::NextFrame{};
  }
  // The curve need not end at 1, so the normal size is restored explicitly.
  SetIconScale(1);
}

void FortuneWheelReward::SetIconScale(float scale) {
  if (engine::Image* icon = rewardIcon.Get()) icon->GetTransform()->SetLocalScale({scale, scale, scale});
}

void FortuneWheelReward::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("rewardIcon", rewardIcon);
  visitor.Field("rewardAmount", rewardAmount);
  visitor.Field("victoryCurve", victoryCurve);
  visitor.Field("iconsMap", iconsMap);
}
}  // namespace ZentavoSDK::FortuneWheel
