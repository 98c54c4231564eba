#pragma once

#include "services/analytics/AnalyticsBackend.h"

#include <map>
#include <string>

namespace Corvane::Analytics {
/// The AppsFlyer back-end, switched off in this build: its initialisation says so, and a custom event only has its
/// parameters gathered, nothing is sent.
class AppsflyerManager : public AnalyticsBackend {
  ENGINE_TYPE(AppsflyerManager)

 public:
  /// Gathers the parameters as texts (the first value of a repeated name wins) when `trackCustomEvents` is set.
  void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::any>>& args) override;

  /// The parameters of the last custom event gathered.
  const std::map<std::string, std::string>& LastEventValues() const { return lastEventValues; }

  void Describe(engine::FieldVisitor& visitor) override;

  std::string devKey;
  std::string iOSAppId;
  bool trackCustomEvents = true;

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  std::map<std::string, std::string> lastEventValues;
};
}  // namespace Corvane::Analytics
