/*
 * Maps the name of a manifest link to the C++ interface that the module behind it has to
 * implement. The names live in one static table of name and type pairs, and a lookup walks that
 * table until a name matches. The table and the link fields of the manifest class have to stay in
 * step, since a field missing from the table gets no interface.
 */
#include "rewards/sdk/ModuleManifest.h"

#include <array>
#include <utility>

#include "core/interfaces/IAdsLogger.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/IAnalyticsManager.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/ICoroutineManager.h"
#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/IOfferWall.h"
#include "core/interfaces/IOfferWallReceiver.h"
#include "core/interfaces/IPrivacyPolicyProvider.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IRateUsManager.h"
#include "core/interfaces/IResourcesManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/ITimer.h"
#include "core/interfaces/IWalletManager.h"
#include "core/interfaces/IWindowsManager.h"

namespace ZentavoSDK {

namespace {
// `typeid` needs a complete class type, which is why every interface header is included above. The
// view is stored without a copy, so the name must outlive the table; string literals do.
template <class I>
std::pair<std::string_view, std::type_index> Filter(std::string_view field) {
  return {field, std::type_index(typeid(I))};
}
}  // namespace

// The match is exact and case-sensitive: "net" gives `INetworkManager`, while "Net" or "network"
// gives `nullopt`.
std::optional<std::type_index> ModuleManifest::LinkInterfaceFilter(std::string_view field) {
  using namespace Corvane::Core;
  // Built once, on the first call. The array deduces its length from the entries, so adding one
  // needs no count to be updated.
  static const std::array filters{
      Filter<IProgressTracker>("progress"),
      Filter<ICloudAuthentication>("auth"),
      Filter<IWalletManager>("wallet"),
      Filter<ICloudScriptManager>("script"),
      Filter<ICloudConfigManager>("cloudConfig"),
      Filter<IPrivacyPolicyProvider>("privacy"),
      Filter<IAdsManager>("ads"),
      Filter<IAnalyticsManager>("analytics"),
      Filter<INotificationsManager>("notifications"),
      Filter<IInstallReferrerProvider>("installReferrer"),
      Filter<IRateUsManager>("rateUs"),
      Filter<IOfferWall>("offerWall"),
      Filter<IOfferWallReceiver>("offerWallReceiver"),
      Filter<IAdsLogger>("adsLogger"),
      Filter<ICustomOfferWall>("customOfferWall"),
      Filter<ISerializator>("serializator"),
      Filter<IResourcesManager>("resourcesManager"),
      Filter<ILocalizationManager>("local"),
      Filter<IServerTime>("serverTime"),
      Filter<INetworkManager>("net"),
      Filter<ICoroutineManager>("coroutine"),
      Filter<IWindowsManager>("windowsManager"),
      Filter<ITimer>("timer"),
  };
  for (const auto& [name, type] : filters) {
    if (name == field) return type;
  }
  return std::nullopt;
}

}  // namespace ZentavoSDK
