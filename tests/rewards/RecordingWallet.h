/*
 * Stands in for the wallet in the tracker tests: Refresh succeeds at once, and each forced balance
 * is appended to a list the tests compare in order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/StatefulEvent.h"
#include "core/interfaces/IWalletManager.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"

namespace rewards_tests {

/// A wallet that only records the balances it is told.
class RecordingWallet : public Corvane::Core::Module, public Corvane::Core::IWalletManager {
 public:
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Refresh() override { return Corvane::Core::Promise<>::Resolved(); }
  // credits is left alone, so Credits() does not follow a forced balance.
  void ForceRefresh(std::int32_t amount) override { forced.push_back(amount); }
  Corvane::Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return {}; }
  std::vector<std::int32_t> forced;
  Corvane::Core::StatefulEvent<std::int32_t> credits{0};
};

}  // namespace rewards_tests
