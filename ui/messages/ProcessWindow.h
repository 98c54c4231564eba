#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/windows/WindowWithArgs.h"

#include <cstdint>

namespace Corvane::Windows {
/// Shows a running operation: a turning spinner without a close button until the operation's promise settles;
/// success hides the window, failure shows the error panel and the close button. Only the promise of the latest
/// show counts.
class ProcessWindow : public WindowWithArgs<Core::Ref<Core::IPromise<>>> {
  ENGINE_TYPE(ProcessWindow)

 public:
  using WindowWithArgs::OnStartShowing;

  void OnStartShowing(const Core::Ref<Core::IPromise<>>& operation) override;
  /// Turns the spinner once per second of real time.
  void Update() override;

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void ShowError();

  engine::ObjectRef<engine::GameObject> errorPanel;
  engine::ObjectRef<engine::RectTransform> progressIcon;
  engine::ObjectRef<engine::GameObject> processPanel;
  std::uint64_t shows = 0;
};
}  // namespace Corvane::Windows
