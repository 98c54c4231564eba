#pragma once

#include "core/events/IStatefulEvent.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <cstdint>
#include <string>

namespace Corvane::Core {
/// The server-side wallet of the platform currency.
class IWalletManager : public virtual IModule {
 public:
  /// Reloads the wallet from the backend.
  virtual Ref<IPromise<>> Refresh() = 0;
  /// Sets the balance to the amount the backend reported.
  virtual void ForceRefresh(std::int32_t amount) = 0;
  /// The balance.
  virtual IStatefulEvent<std::int32_t>& Credits() = 0;
  /// The country of the wallet.
  virtual std::string Country() const = 0;
};
}  // namespace Corvane::Core
