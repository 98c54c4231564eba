#include "screens/ScreensTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/panels/PanelTypes.h"
#include "screens/texts/MultiLanguageControl.h"

void RegisterScreensTypes(engine::TypeRegistry& registry) {
  registry.Register<MultiLanguageControl>();
  GameUI::RegisterPanelTypes(registry);
}
