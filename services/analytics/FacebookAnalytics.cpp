/*
 * Adds the custom-event switch to the base back-end's described fields; no call is overridden
 * here.
 */
#include "services/analytics/FacebookAnalytics.h"

#include "engine/assets/FieldVisitor.h"

namespace Corvane::Analytics {
void FacebookAnalytics::Describe(engine::FieldVisitor& visitor) {
  AnalyticsBackend::Describe(visitor);
  visitor.Field("logCustomEvents", logCustomEvents);
}
}  // namespace Corvane::Analytics
