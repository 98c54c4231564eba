#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/logging/EngineLogger.h"
#include "core/manifest/IModuleFactory.h"
#include "engine/storage/KeyValueStore.h"
#include "support/EngineFixture.h"

namespace screens_tests {

/// A fresh engine with a key-value store and none of the bridge's process-wide state: no bridge in use, the
/// interstitial pacing not started, the rewards bridge not started and no framework application. The analytics file
/// starts empty in the temporary data folder.
class BridgeFixture : public testing_support::EngineFixture {
 protected:
  BridgeFixture();
  ~BridgeFixture() override;
  void TearDown() override;

  /// Starts a framework application without modules: it reaches ModulesInitialized inside the call.
  void StartApp();

  /// The names of the events in the analytics file reported by `backend`, oldest first.
  static std::vector<std::string> Reported(std::string_view backend);

 private:
  class EmptyFactory final : public Corvane::Core::IModuleFactory {
   public:
    std::shared_ptr<Corvane::Core::IModule> CreateModule(std::type_index) override { return nullptr; }
    std::shared_ptr<Corvane::Core::IModule> CreateModule(const Corvane::Core::ModuleLink&) override { return nullptr; }
    std::vector<Corvane::Core::ModuleLink> GetModuleLinks() override { return {}; }
  };

  std::unique_ptr<engine::KeyValueStore> store_;
  Corvane::Core::EngineLogger logger_;
  EmptyFactory factory_;
};

}  // namespace screens_tests
