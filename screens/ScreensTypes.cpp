#include "screens/ScreensTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterScreensTypes(engine::TypeRegistry& registry) { static_cast<void>(registry); }
