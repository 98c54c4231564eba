/*
 * Makes the three finish components known to the type registry, with `FinishUi` tied to its base
 * `UiPanelBase`.
 */
#include "screens/finish/FinishTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/finish/FinishUi.h"
#include "screens/finish/GetCoinButton.h"
#include "screens/finish/LeaderboardItem.h"

namespace GameUI {

void RegisterFinishTypes(engine::TypeRegistry& registry) {
  registry.Register<LeaderboardItem>();
  registry.Register<GetCoinButton>();
  registry.Register<FinishUi>().Base<UiPanelBase>();
}

}  // namespace GameUI
