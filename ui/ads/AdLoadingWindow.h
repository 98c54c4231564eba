#pragma once

#include "core/interfaces/RewardedShowResult.h"
#include "engine/core/Routine.h"
#include "ui/ads/AdLoadingWindowArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::Windows {
/// Shown while a rewarded advert is fetched. Once its show animation has ended it asks the ads module for the
/// advert, and while the answer is "not ready" or an error it asks again after a real-time wait, up to
/// `attemptsCount` more times. The result is true for a watched advert, false for a cancelled one and false after
/// the last failed attempt, which also shows the "generic_error" pop-up. The wait runs on the window's own object:
/// a window hidden meanwhile makes no further request, and its result settles false like any unanswered window.
/// Only the answers to the latest show's requests count. The template has no close button and no cover, so the
/// player cannot leave before the answer; `Init` refuses a template that has either.
class AdLoadingWindow : public WindowWithArgsAndResult<AdLoadingWindowArgs, bool> {
  ENGINE_TYPE(AdLoadingWindow)

 public:
  using Args = AdLoadingWindowArgs;
  using WindowWithArgsAndResult::OnStartShowing;

  /// Throws when the template gives the window a close button or a `WindowCover`.
  void Init(WindowsManager* windowsManager) override;
  void OnStartShowing(const Args& arguments) override;
  /// Resets the retries and makes the first request.
  void OnShown() override;
  /// A result still pending when the window leaves: the answer being delivered, else false.
  void SettleUnanswered() override;

  /// Retries left.
  std::int32_t AttemptsCounter() const { return attemptsCounter; }

 private:
  void StartRequest(float delay);
  engine::Routine Request(std::string placementId, float delay, std::uint64_t show);
  void OnResult(Core::RewardedShowResult result, std::uint64_t show);
  void Finish(bool value, bool showError);

  std::int32_t attemptsCounter = 0;
  std::uint64_t shows = 0;
  std::optional<bool> answer;
};
}  // namespace Corvane::Windows
