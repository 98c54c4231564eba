/*
 * Hands seven component types to the engine's type registry, one call each.
 */
#include "screens/bridge/BridgeTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "screens/analytics/AnalyticsManager.h"
#include "screens/analytics/FireBase.h"
#include "screens/bridge/AdManager.h"
#include "screens/bridge/NativeAdClickHandler.h"
#include "screens/bridge/ShowRewardAd.h"
#include "screens/bridge/ShowZentavoPanel.h"
#include "screens/bridge/ZentavoBridge.h"

// Each type is a template argument, so its header is included above; callers need only the
// forward-declared registry.
void RegisterBridgeTypes(engine::TypeRegistry& registry) {
  registry.Register<AdManager>();
  registry.Register<FireBase>();
  registry.Register<AnalyticsManager>();
  registry.Register<ShowRewardAd>();
  registry.Register<ShowZentavoPanel>();
  registry.Register<NativeAdClickHandler>();
  registry.Register<ZentavoBridge>();
}
