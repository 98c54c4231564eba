/*
 * Chooses the direction of a data sync from two checksums and two progress totals.
 */
#include "rewards/progress/SyncDecision.h"

namespace Corvane::ProgressTracker {
SyncAction DecideSync(const std::string& localChecksum, std::int64_t localTotal, const std::string& cloudChecksum,
                      std::int64_t cloudTotal) {
  if (localChecksum == cloudChecksum) return SyncAction::Nothing;
  // Local 11 against cloud 10 downloads; 12 against 10 uploads.
  if (localTotal - cloudTotal <= 1 && cloudTotal != 0) return SyncAction::Download;
  return SyncAction::Upload;
}
}  // namespace Corvane::ProgressTracker
