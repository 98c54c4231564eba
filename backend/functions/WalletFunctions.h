#pragma once

#include <cstdint>

#include "backend/service/FunctionRegistry.h"

namespace backend {

/// Adds the wallet's functions: "GetWallet" ({} in, {"quibCredits","country"} out) and "SpendQuibs" (the JSON text
/// of {"amount"} in, {"code","wallet"} out). A spend takes 1 to `maxSpend` and never more than the balance; the
/// balance change and its ledger row are one transaction.
void AddWalletFunctions(FunctionRegistry& functions, std::int64_t maxSpend);

}  // namespace backend
