#include "screens/panels/PanelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/hud/FinalLapTextAnim.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/panels/UiPanelBase.h"
#include "screens/search/SearchUi.h"
#include "screens/search/SearchingPlayer.h"
#include "screens/season/ProgressBarScript.h"

namespace GameUI {

void RegisterPanelTypes(engine::TypeRegistry& registry) {
  registry.Register<UiPanelBase>();
  registry.Register<UiManagerNew>();
  registry.Register<SearchingPlayer>();
  registry.Register<SearchUi>().Base<UiPanelBase>();
  registry.Register<FinalLapTextAnim>();
  registry.Register<GamePlayUi>().Base<UiPanelBase>();
  registry.Register<ProgressBarScript>();
}

}  // namespace GameUI
