#include "engine/canvas/PersistentCall.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/diagnostics/Log.h"

namespace engine {

bool PersistentCall::Invoke() const {
  Object* object = target.Get();
  if (!object) {
    Log::Error("Listener '{}' has no target (missing or destroyed)", method);
    return false;
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(object)) {
    const InvokeTable::Method* call = behaviour->Invokables().Find(method);
    if (!call) {
      Log::Error("Listener '{}' not found on {} of '{}'", method, behaviour->TypeName(),
                 behaviour->GetGameObject()->Name());
      return false;
    }
    SafeCall(method, [&] { (*call)(*behaviour); });
    return true;
  }
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    if (method == "SetActive" && boolArgument) {
      gameObject->SetActive(*boolArgument);
      return true;
    }
  }
  Log::Error("Listener '{}' not found on '{}'", method, object->Name());
  return false;
}

}  // namespace engine
