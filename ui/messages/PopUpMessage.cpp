/*
 * Sets the text and starts an unscaled timer whose callback hides the window, unless a newer show
 * has begun.
 */
#include "ui/messages/PopUpMessage.h"

#include "core/app/App.h"
#include "core/interfaces/ITimer.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Windows {
void PopUpMessage::OnStartShowing(const std::string& messageKey) {
  LocalizedTexts::Set(messageText.Get(), messageKey);
  Core::IApp* app = Core::App<>::Core();
  Core::ITimer* timerModule = app != nullptr ? app->Timer() : nullptr;
  if (timerModule == nullptr) return;
  if (timer != nullptr) timerModule->Cancel(timer);
  // The callback keeps this number: one from show 1 that still arrives during show 2 compares 1
  // with 2 and hides nothing.
  const std::uint64_t show = ++shows;
  timer = timerModule->WaitForUnscaled(showDuration);
  // The timer can outlive the window, so the callback checks a reference.
  engine::ObjectRef<PopUpMessage> self(this);
  timer->Done([self, show] {
    if (self.Get() != nullptr && self->shows == show) self->Hide();
  });
}

void PopUpMessage::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("showDuration", showDuration);
  visitor.Field("messageText", messageText);
}
}  // namespace Corvane::Windows
