/*
 * Makes the component types of the screens known to the engine's type registry in a single call.
 */
#include "screens/panels/PanelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/bonus/BonusFinishUi.h"
#include "screens/bonus/BonusLoadingUi.h"
#include "screens/hud/FinalLapTextAnim.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/loading/LoadSign.h"
#include "screens/loading/LoadingPanel.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/panels/UiPanelBase.h"
#include "screens/search/SearchUi.h"
#include "screens/search/SearchingPlayer.h"
#include "screens/season/ProgressBarScript.h"

namespace GameUI {

// UiPanelBase is registered ahead of the three panels that name it as their base. The Base link
// must follow the C++ inheritance: a new panel derived from UiPanelBase needs it too, while types
// that derive from another class, such as LoadSign, are registered without it.
void RegisterPanelTypes(engine::TypeRegistry& registry) {
  registry.Register<UiPanelBase>();
  registry.Register<UiManagerNew>();
  registry.Register<SearchingPlayer>();
  registry.Register<SearchUi>().Base<UiPanelBase>();
  registry.Register<FinalLapTextAnim>();
  registry.Register<GamePlayUi>().Base<UiPanelBase>();
  registry.Register<ProgressBarScript>();
  registry.Register<MainMenuUi>().Base<UiPanelBase>();
  registry.Register<LoadSign>();
  registry.Register<LoadingPanel>();
  registry.Register<BonusLoadingUi>();
  registry.Register<BonusFinishUi>();
}

}  // namespace GameUI
