/*
 * Numbers each request, so that a name arriving late cannot replace a newer one or refill a
 * cleared text.
 */
#include "ui/account/ProfileName.h"

#include <string>

#include "core/interfaces/FacebookProfile.h"

namespace Corvane::Utils::UI {
void ProfileName::Show(engine::Text* text, const std::shared_ptr<Core::FacebookProfile>& profile) {
  if (text == nullptr) return;
  text->SetText("...");
  const int current = ++*request;
  if (!profile || !profile->Name()) return;
  engine::ObjectRef<engine::Text> target(text);
  std::weak_ptr<int> latest = request;
  profile->Name()->Done([target, latest, current](const std::string& name) {
    const std::shared_ptr<int> counter = latest.lock();
    // After two calls the counter is 2, so the first name, carrying 1, is dropped.
    if (counter && *counter == current && target.Get() != nullptr) target->SetText(name);
  });
}

void ProfileName::Clear(engine::Text* text) {
  ++*request;
  if (text != nullptr) text->SetText("");
}
}  // namespace Corvane::Utils::UI
