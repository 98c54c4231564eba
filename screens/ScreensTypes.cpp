#include "screens/ScreensTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/panels/PanelTypes.h"

void RegisterScreensTypes(engine::TypeRegistry& registry) { GameUI::RegisterPanelTypes(registry); }
