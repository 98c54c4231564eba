#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/interfaces/IProgressTracker.h"
#include "core/shareddata/ProgressItemStatus.h"
#include "core/shareddata/ProgressStatus.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "rewards/progress/ui/ProgressTexts.h"
#include "rewards/progress/ui/StatusElement.h"
#include "ui/lists/ElementFor.h"
#include "ui/widgets/AsyncButton.h"

namespace Corvane::ProgressTracker::UI {
/// A list row of one quest or achievement: its settings, the player's record and the claim of its reward, as the
/// tracker lists them. The row shows the localised title (formatted with the target) and description, the reward, the
/// icon, the progress as a bar and as "current/target", and the scene objects its status switches on; its claim
/// button runs the claim and shows its loading state until the claim settles. A tap on the row does nothing.
template <class TConfig, class TData>
class BaseProgressView
    : public Utils::UI::ElementFor<std::tuple<TConfig, TData, Core::IProgressTracker::ClaimFunction>> {
 public:
  using Entry = std::tuple<TConfig, TData, Core::IProgressTracker::ClaimFunction>;

  void Describe(engine::FieldVisitor& visitor) override {
    Utils::UI::ElementFor<Entry>::Describe(visitor);
    visitor.Field("title", title);
    visitor.Field("description", description);
    visitor.Field("reward", reward);
    visitor.Field("progressText", progressText);
    visitor.Field("icon", icon);
    visitor.Field("progressBar", progressBar);
    visitor.Field("claimButton", claimButton);
    visitor.Field("elements", elements);
  }

 protected:
  void OnClicked() override {}

  /// The record's status as the row shows it.
  virtual SharedData::ProgressItemStatus StatusOf(const TConfig& config, const TData& data) = 0;

  void OnSetUp(const Entry& entry) override {
    const auto& [config, data, claim] = entry;
    if (claimButton.Get() != nullptr) claimButton->Init(claim);
    const auto [current, target] = SharedData::GetProgress(data, config);
    if (title.Get() != nullptr) title->SetText(LocalizedText(config.titleKey, target));
    if (description.Get() != nullptr) description->SetText(LocalizedText(config.descriptionKey));
    const SharedData::ProgressItemStatus status = StatusOf(config, data);
    for (StatusElement& element : elements) {
      for (auto& object : element.elements)
        if (object.Get() != nullptr) object->SetActive(false);
    }
    for (StatusElement& element : elements) {
      if (element.status != status) continue;
      for (auto& object : element.elements)
        if (object.Get() != nullptr) object->SetActive(true);
    }
    if (reward.Get() != nullptr) reward->SetText(std::to_string(SharedData::GetReward(data, config)));
    if (icon.Get() != nullptr && !config.icon.Path.empty() && config.icon.Path != Core::Link::NullPath) {
      if (auto sprite = config.icon.Value()) icon->SetSprite(sprite);
    }
    if (progressBar.Get() != nullptr) progressBar->SetFillAmount(SharedData::GetProgressNormalized(data, config));
    if (progressText.Get() != nullptr) progressText->SetText(std::to_string(current) + "/" + std::to_string(target));
  }

  engine::ObjectRef<engine::Text> title;
  engine::ObjectRef<engine::Text> description;
  engine::ObjectRef<engine::Text> reward;
  engine::ObjectRef<engine::Text> progressText;
  engine::ObjectRef<engine::Image> icon;
  engine::ObjectRef<engine::Image> progressBar;
  engine::ObjectRef<Windows::AsyncButton> claimButton;
  std::vector<StatusElement> elements;
};
}  // namespace Corvane::ProgressTracker::UI
