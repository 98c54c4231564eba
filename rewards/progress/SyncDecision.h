#pragma once

#include <cstdint>
#include <string>

namespace Corvane::ProgressTracker {
/// What a data sync does once it knows the server's summary.
enum class SyncAction { Nothing, Download, Upload };

/// Equal checksums: nothing. Otherwise a download when the server holds about as much or more (local − cloud ≤ 1)
/// and something (cloud ≠ 0); else an upload.
SyncAction DecideSync(const std::string& localChecksum, std::int64_t localTotal, const std::string& cloudChecksum,
                      std::int64_t cloudTotal);
}  // namespace Corvane::ProgressTracker
