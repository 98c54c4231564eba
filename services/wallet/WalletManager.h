#pragma once

#include "core/events/StatefulEvent.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IWalletManager.h"
#include "core/interfaces/Wallet.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <string>

namespace Corvane::WalletManager {
/// Mirrors the player's server wallet of the rewards currency. The backend owns the balance ("GetWallet"); the last
/// known wallet is kept in the local cache under "Wallet", so a balance shows without the backend. `Credits` is
/// published on every read, the cached balance when the read fails. The init promise resolves after the first
/// read, whatever its outcome, and every resume of the app reads again. Main thread only.
class WalletManager : public Core::Module, public Core::IWalletManager {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudScriptManager>;

  /// Collaborators left null are looked up from the application at init.
  explicit WalletManager(Core::ICloudScriptManager* cloudScript = nullptr, Core::ISerializator* cache = nullptr)
      : cloudScriptManager(cloudScript), serializator(cache) {}

  /// Reads the wallet; resolves once `Credits` has been published.
  Core::Ref<Core::IPromise<>> Refresh() override;
  /// Publishes a balance the backend reported and stores it with the kept country.
  void ForceRefresh(std::int32_t amount) override;
  Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return wallet.country; }

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  Core::StatefulEvent<std::int32_t> credits{0};
  Core::Wallet wallet;
  Core::ICloudScriptManager* cloudScriptManager;
  Core::ISerializator* serializator;
  engine::ScopedSubscription resumed;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::WalletManager
