/*
 * Stands in for a live back-end: initialisation resolves at once so that nothing waits on it, and
 * a custom event only replaces the stored parameter map.
 */
#include "services/analytics/AppsflyerManager.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "services/analytics/AnalyticsValue.h"

namespace Corvane::Analytics {
Core::Ref<Core::Promise<>> AppsflyerManager::GetInitPromise() {
  engine::Log::Info("Appsflyer is disabled. Ignoring...");
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  done->Resolve();
  return done;
}

void AppsflyerManager::LogEvent(const std::string& /*eventName*/,
                                const std::vector<std::pair<std::string, std::any>>& args) {
  if (!trackCustomEvents) return;
  std::map<std::string, std::string> values;
  // try_emplace keeps the first entry: {"level", 1} followed by {"level", 2} leaves "1".
  for (const auto& [name, value] : args) values.try_emplace(name, AnalyticsValue::ToText(value));
  // The whole map is replaced, so no parameter of an earlier event lingers.
  lastEventValues = std::move(values);
}

void AppsflyerManager::Describe(engine::FieldVisitor& visitor) {
  AnalyticsBackend::Describe(visitor);
  visitor.Field("devKey", devKey);
  visitor.Field("iOSAppId", iOSAppId);
  visitor.Field("trackCustomEvents", trackCustomEvents);
}
}  // namespace Corvane::Analytics
