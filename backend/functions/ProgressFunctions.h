#pragma once

#include <cstdint>

#include "backend/service/FunctionRegistry.h"

namespace backend {

/// Tunables of the progress functions.
struct ProgressFunctionSettings {
  /// The most progress an upload adds per hour to an item whose settings name no "maxProgressPerHour".
  std::int64_t defaultMaxProgressPerHour = 10000;
};

/// Adds the progress functions. The server is the judge of the player's quests and achievements, whose settings it
/// reads from the title data "ProgressTrackerConfig":
/// - "GetVersion" {bundleId} → {code, version}: 200 with the live version of the package, 404 with "" for none;
/// - "GetProgressSummary" → {totalProgress, md5} of the stored records;
/// - "GetProgress" → the stored records with their total and checksum;
/// - "UploadProgress" (the records) → {code}: the upload is merged into the stored records, never stored as sent;
/// - "ClaimQuestReward" / "ClaimAchievementReward" {data, version, bundle} → {code, quest|achievement, wallet}: the
///   sent record is merged first, then the claim is checked against the stored record and the server's clock, and a
///   due reward is marked and paid once, in one transaction with a ledger row. Refusals answer 404 (no such item),
///   400 (not complete) or 409 (already paid, or cooling down) with the stored record and the wallet.
void AddProgressFunctions(FunctionRegistry& functions, const ProgressFunctionSettings& settings);

}  // namespace backend
