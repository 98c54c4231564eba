#pragma once

#include <cstdint>
#include <string>

#include "backend/store/Database.h"
#include "engine/json/Json.h"

namespace backend {

/// The player's wallet as read inside a transaction: locked by `LockWallet`, or as last committed by `ReadWallet`.
struct LockedWallet {
  std::int64_t quibCredits = 0;
  engine::Json country;  // null when the backend knows none
};

/// Reads the player's wallet inside the caller's transaction, creating an empty one on first use, and holds it
/// until the transaction ends: every function that pays or takes Quibs locks it first, so one player's calls change
/// money one at a time on every engine and never deadlock on each other.
LockedWallet LockWallet(Connection& db, const std::string& playerId);

/// Reads the player's wallet as last committed, without locking or creating it, for answers that change nothing
/// (inside `InReadTransaction`): empty and of no country when the player has none yet, as `LockWallet` would create it.
LockedWallet ReadWallet(Connection& db, const std::string& playerId);

/// Adds `change` (negative to take) to the locked wallet and writes its ledger row with `reason`; nothing for 0.
void ChangeBalance(Connection& db, const std::string& playerId, LockedWallet& wallet, std::int64_t change,
                   const std::string& reason, std::int64_t nowMillis);

/// The wallet as the functions answer it: {"quibCredits", "country"}.
engine::Json WalletJson(const LockedWallet& wallet);

}  // namespace backend
