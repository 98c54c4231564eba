#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/windows/WindowWithArgs.h"

#include <cstdint>
#include <string>

namespace Corvane::Windows {
/// A short notice opened with a text key that hides itself `showDuration` seconds of real time after its show
/// starts. Only the timer of the latest show hides it.
class PopUpMessage : public WindowWithArgs<std::string> {
  ENGINE_TYPE(PopUpMessage)

 public:
  using WindowWithArgs::OnStartShowing;

  void OnStartShowing(const std::string& messageKey) override;

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  float showDuration = 1.0f;
  engine::ObjectRef<engine::Text> messageText;
  Core::Ref<Core::IPromise<>> timer;
  std::uint64_t shows = 0;
};
}  // namespace Corvane::Windows
