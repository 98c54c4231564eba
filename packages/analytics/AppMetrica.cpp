/*
 * Passes each reported event straight to the shared analytics file with an empty parameter object,
 * keeping no state of its own.
 */
#include "packages/analytics/AppMetrica.h"

#include "packages/analytics/AnalyticsLog.h"

namespace packages::analytics {
AppMetrica& AppMetrica::Instance() {
  static AppMetrica instance;
  return instance;
}

void AppMetrica::ReportEvent(const std::string& eventName) {
  AnalyticsLog::Write(backend, eventName, engine::Json::object());
}
}  // namespace packages::analytics
