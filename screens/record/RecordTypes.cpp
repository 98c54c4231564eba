/*
 * Registers the panel's component type together with its base, UiPanelBase, in the type registry.
 */
#include "screens/record/RecordTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/record/WorldRecordUi.h"

namespace GameUI {

void RegisterRecordTypes(engine::TypeRegistry& registry) { registry.Register<WorldRecordUi>().Base<UiPanelBase>(); }

}  // namespace GameUI
