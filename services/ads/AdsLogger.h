#pragma once

#include "core/interfaces/IAdsLogger.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/ITimer.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "engine/events/ScopedSubscription.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Corvane::Ads {
/// The logger's collaborators; those left null are taken from the application at init.
struct AdsLoggerServices {
  Core::ICloudScriptManager* cloudScript = nullptr;
  Core::IAdsManager* adsManager = nullptr;
  Core::IServerTime* serverTime = nullptr;
  Core::ITimer* timer = nullptr;
};

/// Measures how long the rewarded-ad loads of the ads module take. Each load it starts is counted, and counted again
/// in each of the 10, 20, 30 and 60 s buckets it is still unfinished at; only the newest load is timed. The counts go
/// to the backend ("ReportRewardedAdRequest") at a load's end, at most once every 125 s, and start again from 0 once
/// a report has been accepted. A load counts at most once per bucket: its end catches up the buckets whose time has
/// passed by the server clock but whose timed check has not run (as while the app was suspended). Main thread only.
class AdsLogger : public Core::Module, public Core::IAdsLogger {
 public:
  /// The least seconds between two reports.
  static constexpr std::int64_t reportFrequency = 125;
  /// The bucket times, in seconds after a load started.
  static constexpr std::array<std::int64_t, 4> bucketSeconds{10, 20, 30, 60};

  explicit AdsLogger(AdsLoggerServices services = {}) : services(services) {}

  /// Loads started since the last accepted report.
  std::int32_t TotalRequests() const { return totalRequests; }
  /// Of those, how many were unfinished 10, 20, 30 and 60 s after they started.
  const std::array<std::int32_t, 4>& RequestsAfter() const { return requestsAfter; }

  /// Starts the next request ids from 0 again. Tests only.
  static void ResetForTests() { autoId = 0; }

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  struct AdRequest {
    std::int64_t startTime = 0;
    std::int32_t id = 0;
    /// The buckets that have counted this request.
    std::array<bool, 4> counted{};
  };

  void OnRequested();
  void OnSettled();
  void Count(std::size_t bucket);
  void TryReport();
  std::int64_t Now();

  static inline std::int32_t autoId = 0;

  AdsLoggerServices services;
  std::int64_t lastReportTime = 0;
  std::int32_t totalRequests = 0;
  std::array<std::int32_t, 4> requestsAfter{};
  std::int32_t buildNumber = 0;
  std::optional<AdRequest> currentRequest;
  std::vector<engine::ScopedSubscription> subscriptions;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Ads
