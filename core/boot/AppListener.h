#pragma once

#include "core/app/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Core {
/// A component whose `OnAppInitialized` runs once the application has reached ModulesInitialized: before its
/// first frame update when that state is already reached, else when it is.
class AppListener : public engine::Behaviour {
 public:
  void Start() override {
    engine::ObjectRef<AppListener> self(this);
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
      if (self) self->OnAppInitialized();
    });
  }

 protected:
  virtual void OnAppInitialized() {}
};
}  // namespace Corvane::Core
