#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::Core {
/// The server wallet: the platform-currency balance and the wallet's country. Stored in the local cache under
/// "Wallet" as {"quibCredits":N,"country":"..."}.
struct Wallet {
  std::int32_t quibCredits = 0;
  std::string country;

  ENGINE_RECORD(Wallet, quibCredits, country)
};
}  // namespace Corvane::Core
