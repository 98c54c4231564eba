/*
 * Looks the method up by name at each call, so nothing is bound beforehand; whatever cannot be
 * resolved is logged and reported as false.
 */
#include "engine/canvas/PersistentCall.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SafeCall.h"
#include "engine/diagnostics/Log.h"

namespace engine {

bool PersistentCall::Invoke() const {
  GameObject* object = target.Get();
  if (!object) {
    Log::Error("Listener '{}' has no target (missing or destroyed)", method);
    return false;
  }
  // When a component is named, even "SetActive" goes to the behaviours' tables below.
  if (method == "SetActive" && component.empty()) {
    object->SetActive(boolArgument);
    return true;
  }
  for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
    // The first behaviour that passes this filter and has the method ends the search.
    if (!component.empty() && behaviour->TypeName() != component) continue;
    if (const InvokeTable::Method* call = behaviour->Invokables().Find(method)) {
      SafeCall(method, [&] { (*call)(*behaviour); });
      return true;
    }
  }
  Log::Error("Listener '{}' not found on '{}'{}", method, object->Name(),
             component.empty() ? std::string() : " (" + component + ")");
  return false;
}

}  // namespace engine
