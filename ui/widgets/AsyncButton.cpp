/*
 * Guards an asynchronous operation behind a click. OnClick raises `loading`, starts the operation
 * and switches the groups; Settle undoes this, either from the promise's Always callback or
 * directly when there is no promise to wait for.
 */
#include "ui/widgets/AsyncButton.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "ui/animation/CustomLoopAnimation.h"

#include <exception>

namespace Corvane::Windows {
void AsyncButton::Awake() {
  button = GetComponent<engine::Button>();
  if (button.Get() != nullptr) button->OnClick().AddListener(this, [this] { OnClick(); });
}

void AsyncButton::OnEnable() {
  ShowLoading(false);
  if (CustomLoopAnimation* pulse = GetComponent<CustomLoopAnimation>()) pulse->Resume();
}

void AsyncButton::OnClick() {
  if (!promise || loading) return;
  // Set before the operation runs, so that a click raised from inside it is ignored.
  loading = true;
  Core::Ref<Core::IPromise<>> pending;
  try {
    pending = promise();
  } catch (const std::exception& error) {
    engine::Log::Error("AsyncButton operation failed: {}", error.what());
  }
  ShowLoading(true);
  if (CustomLoopAnimation* pulse = GetComponent<CustomLoopAnimation>()) pulse->Pause();
  // Null after a caught exception, and also when the operation itself returns no promise; without
  // this the button would stay loading.
  if (pending == nullptr) {
    Settle();
    return;
  }
  engine::ObjectRef<AsyncButton> self(this);
  // The button may be destroyed before the promise settles, hence the ObjectRef instead of `this`.
  pending->Always([self] {
    if (self.Get() != nullptr) self->Settle();
  });
}

void AsyncButton::Settle() {
  ShowLoading(false);
  loading = false;
  if (CustomLoopAnimation* pulse = GetComponent<CustomLoopAnimation>()) pulse->Resume();
}

void AsyncButton::ShowLoading(bool value) {
  if (loadingGroup.Get() != nullptr) loadingGroup->SetActive(value);
  if (mainGroup.Get() != nullptr) mainGroup->SetActive(!value);
}

void AsyncButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingGroup", loadingGroup);
  visitor.Field("mainGroup", mainGroup);
}
}  // namespace Corvane::Windows
