#pragma once

#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IWalletManager.h"
#include "rewards/lottery/LotteryConfig.h"

#include <memory>

namespace ZentavoSDK::Lottery {
/// The base of the three lottery handlers: the server functions, the wallet and the settings they all share. The
/// modules must outlive the handler.
class LotteryHandler {
 public:
  LotteryHandler(Corvane::Core::ICloudScriptManager* scripts, Corvane::Core::IWalletManager* wallet,
                 std::shared_ptr<Configs::LotteryConfig> config)
      : scripts(scripts), wallet(wallet), config(std::move(config)) {}
  virtual ~LotteryHandler() = default;

 protected:
  Corvane::Core::ICloudScriptManager* scripts;
  Corvane::Core::IWalletManager* wallet;
  std::shared_ptr<Configs::LotteryConfig> config;
};
}  // namespace ZentavoSDK::Lottery
