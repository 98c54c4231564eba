#pragma once

#include "services/analytics/AnalyticsBackend.h"

#include <any>
#include <string>
#include <unordered_map>

namespace Corvane::Analytics {
/// The Facebook back-end of this build: it initialises at once and sends nothing.
class FacebookAnalytics : public AnalyticsBackend {
  ENGINE_TYPE(FacebookAnalytics)

 public:
  FacebookAnalytics() { paramsBuffer.reserve(10); }

  void Describe(engine::FieldVisitor& visitor) override;

  bool logCustomEvents = true;
  /// Room for one event's parameters.
  std::unordered_map<std::string, std::any> paramsBuffer;
};
}  // namespace Corvane::Analytics
