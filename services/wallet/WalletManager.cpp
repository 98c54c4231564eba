/*
 * Keeps one `wallet` copy and the published `credits` in step from three sources: the cache read
 * once at init, the backend's answer in `Refresh`, and balances handed to `ForceRefresh`. Init
 * must load the cache before it calls `Refresh`, because a read that fails publishes whatever
 * `wallet` holds at that moment. Successful answers and handed-in balances are both written back
 * to the cache.
 */
#include "services/wallet/WalletManager.h"

#include "core/app/IApp.h"
#include "core/boot/IBoot.h"
#include "engine/json/Json.h"

#include <memory>
#include <utility>

namespace Corvane::WalletManager {
using Core::CloudScriptResponseCode;

Core::Ref<Core::Promise<>> WalletManager::GetInitPromise() {
  if (App() != nullptr) {
    if (Core::IBoot* boot = App()->Boot()) resumed = boot->OnResumed().SubscribeScoped([this] { Refresh(); });
    if (cloudScriptManager == nullptr) cloudScriptManager = App()->GetModule<Core::ICloudScriptManager>();
    if (serializator == nullptr) serializator = App()->Serializator();
  }
  Core::Ref<Core::Promise<>> init = Core::Promise<>::Create();
  // The cached wallet is what a failed first read falls back to; `Credits` waits for that read.
  if (serializator != nullptr) {
    if (std::optional<Core::Wallet> cached = serializator->Deserialize<Core::Wallet>()) wallet = std::move(*cached);
  }
  Refresh()->Done([init] { init->Resolve(); });
  return init;
}

Core::Ref<Core::IPromise<>> WalletManager::Refresh() {
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  if (cloudScriptManager == nullptr) {
    credits.SetValue(wallet.quibCredits);
    done->Resolve();
    return done;
  }
  cloudScriptManager->ExecuteCloudScript<Core::Wallet>("GetWallet", engine::Json::object(), false, false)
      ->Done([this, living = std::weak_ptr<char>(lifetime),
              done](const std::pair<Core::Wallet, CloudScriptResponseCode>& answer) {
        // The answer can arrive after the manager is gone; the expired `living` then keeps `this`
        // untouched. `done` is held by the callback itself, so it resolves either way and nobody
        // waits forever.
        if (!living.expired()) {
          if (answer.second == CloudScriptResponseCode::OK) {
            wallet = answer.first;
            if (serializator != nullptr) serializator->Serialize(wallet, true);
          }
          credits.SetValue(wallet.quibCredits);
        }
        done->Resolve();
      });
  return done;
}

void WalletManager::ForceRefresh(std::int32_t amount) {
  credits.SetValue(amount);
  // `wallet` has to follow the event: after 50 is set here, a later read that fails publishes 50
  // again, not the older balance.
  wallet.quibCredits = amount;
  if (serializator != nullptr) serializator->Serialize(wallet, true);
}
}  // namespace Corvane::WalletManager
