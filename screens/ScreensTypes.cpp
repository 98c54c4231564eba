/*
 * Fills the registry with the screens' types, first three classes directly and then five groups
 * through their own functions.
 */
#include "screens/ScreensTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/animation/AnimationScript.h"
#include "screens/bridge/BridgeTypes.h"
#include "screens/finish/FinishTypes.h"
#include "screens/panels/PanelTypes.h"
#include "screens/record/RecordTypes.h"
#include "screens/store/StoreTypes.h"
#include "screens/texts/MultiLanguageControl.h"
#include "screens/touch/TouchManager.h"

void RegisterScreensTypes(engine::TypeRegistry& registry) {
  registry.Register<MultiLanguageControl>();
  registry.Register<ToolScripts::AnimationScript>();
  registry.Register<GameUI::Tools::TouchManager>();
  // Keep the order of these calls: a group with classes derived from another group's has to come
  // after it.
  GameUI::RegisterPanelTypes(registry);
  GameUI::RegisterFinishTypes(registry);
  GameUI::RegisterRecordTypes(registry);
  GameUI::RegisterStoreTypes(registry);
  RegisterBridgeTypes(registry);
}
