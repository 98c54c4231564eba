#pragma once

#include "core/app/IApp.h"
#include "core/interfaces/ISerializator.h"
#include "core/modules/BehaviourModule.h"

#include <optional>

namespace Corvane::Core {
/// A component module with a state record of type `T` kept in the application's local cache.
template <class T>
class StatefullBehaviourModule : public BehaviourModule {
 public:
  /// The state: the one held, else the stored one, else (also when the stored one does not read) the default,
  /// which is then saved. The same object on every later read.
  T& State() {
    if (state) return *state;
    ISerializator* serializator = App()->Serializator();
    if (serializator->template Exists<T>()) state = serializator->template Deserialize<T>();
    if (!state) {
      state = GetDefaultState();
      SaveState();
    }
    return *state;
  }

  /// Stores the state in the local cache, replacing what was stored.
  void SaveState() { App()->Serializator()->Serialize(State(), true); }

 protected:
  /// A new state with default values.
  virtual T GetDefaultState() { return T{}; }

 private:
  std::optional<T> state;
};
}  // namespace Corvane::Core
