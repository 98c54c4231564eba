/*
 * Passes the store's three component classes to the type registry by template argument; a further
 * store component needs its own line here.
 */
#include "screens/store/StoreTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/store/StoreItemScript.h"
#include "screens/store/StoreManager.h"
#include "screens/store/StoreModelScript.h"

namespace GameUI {

void RegisterStoreTypes(engine::TypeRegistry& registry) {
  registry.Register<StoreItemScript>();
  registry.Register<StoreModelScript>();
  registry.Register<StoreManager>();
}

}  // namespace GameUI
