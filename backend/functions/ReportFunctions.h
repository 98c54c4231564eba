#pragma once

#include <cstddef>
#include <string>

#include "backend/service/FunctionRegistry.h"

namespace backend {

/// Adds the report functions. Each stores one row for the calling player (the session's; a "userId" in the
/// arguments is ignored) and answers at once:
/// - "ReportInterstitialAd" {"userId","advertisementId","buildNumber"} → {};
/// - "ReportRewardedAd" {"userId","placement","advertisementId","buildNumber"} → {};
/// - "ReportInstallReferrer" {"referrer","buildNumber","isBricklyInstalled"} → {"code":200}. A referrer longer
///   than `maxReferrerBytes` is stored cut to that length, on a character boundary.
/// Arguments of the wrong shape fail the function and store nothing.
void AddReportFunctions(FunctionRegistry& functions, std::size_t maxReferrerBytes);

/// `text` cut to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string CutToBytes(std::string text, std::size_t maxBytes);

}  // namespace backend
