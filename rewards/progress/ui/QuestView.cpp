/*
 * Shows a quest row and keeps its cooldown text in step with the server clock. OnSetUp subscribes
 * to the clock only for a quest on cooldown. Each tick then either rewrites the remaining time or,
 * once the status changes, drops the subscription and sets the row up again.
 */
#include "rewards/progress/ui/QuestView.h"

#include "core/app/App.h"
#include "core/interfaces/IServerTime.h"
#include "ui/utils/UIExtentions.h"

namespace Corvane::ProgressTracker::UI {
namespace {
Core::IServerTime* ServerTime() {
  Core::IApp* app = Core::App<>::Core();
  return app != nullptr ? app->ServerTime() : nullptr;
}

std::int64_t ServerNow() {
  Core::IServerTime* time = ServerTime();
  return time != nullptr ? time->Now().Value() : 0;
}
}  // namespace

SharedData::ProgressItemStatus QuestView::StatusOf(const SharedData::QuestConfig& config,
                                                   const SharedData::QuestData& data) {
  // GetStatus gets a copy, so the row's own record stays unchanged.
  SharedData::QuestData copy = data;
  return SharedData::GetStatus(copy, config, ServerNow());
}

void QuestView::OnSetUp(const Entry& entry) {
  BaseProgressView::OnSetUp(entry);
  const auto& [config, data, claim] = entry;
  if (StatusOf(config, data) == SharedData::ProgressItemStatus::OnCooldown) {
    // Written at once, so the text need not wait for the next clock change.
    WriteCooldown(ServerNow());
    clock.Reset();
    if (Core::IServerTime* time = ServerTime()) {
      engine::ObjectRef<QuestView> self(this);
      clock = time->Now().OnValueChanged().SubscribeScoped([self](const std::int64_t& now) {
        if (QuestView* view = self.Get()) view->OnServerTimeChanged(now);
      });
    }
  }
  onQuestSetup.Raise(data);
}

void QuestView::OnServerTimeChanged(std::int64_t now) {
  const auto& [config, data, claim] = Value();
  if (data.id.empty()) return;
  SharedData::QuestData copy = data;
  if (SharedData::GetStatus(copy, config, now) == SharedData::ProgressItemStatus::OnCooldown) {
    WriteCooldown(now);
    return;
  }
  // Reset comes before SetUp, because the new set-up may subscribe again and a later reset would
  // drop that subscription.
  clock.Reset();
  SetUp(Value());
}

void QuestView::WriteCooldown(std::int64_t now) {
  if (cooldownText.Get() == nullptr) return;
  // With an unlock at 1000, a clock of 940 shows 60 as a timer, 1000 still shows zero, and 1001
  // clears the text.
  const std::int64_t left = std::get<1>(Value()).unlockTimestamp - now;
  cooldownText->SetText(left < 0 ? std::string() : Utils::UI::UIExtentions::ToTimerString(left));
}

void QuestView::OnDestroy() { clock.Reset(); }

void QuestView::Describe(engine::FieldVisitor& visitor) {
  BaseProgressView::Describe(visitor);
  visitor.Field("cooldownText", cooldownText);
}
}  // namespace Corvane::ProgressTracker::UI
