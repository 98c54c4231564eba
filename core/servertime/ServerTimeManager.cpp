/*
 * Serves the device time by two routes. The promise methods read the clock directly and resolve at
 * once, while Now and GetSecondsLeft first call Tick and then use the published value.
 */
#include "core/servertime/ServerTimeManager.h"

#include "engine/platform/Application.h"

namespace Corvane::Core {
Ref<IPromise<std::int64_t>> ServerTimeManager::GetUnixNow() {
  return Promise<std::int64_t>::Resolved(engine::Application::DeviceUnixTime());
}

IStatefulEvent<std::int64_t>& ServerTimeManager::Now() {
  Tick();
  return now;
}

Ref<IPromise<std::chrono::local_seconds>> ServerTimeManager::GetNow() {
  const std::int64_t unix = engine::Application::DeviceUnixTime();
  const std::int64_t local = unix + engine::Application::DeviceUtcOffsetSeconds(unix);
  return Promise<std::chrono::local_seconds>::Resolved(std::chrono::local_seconds(std::chrono::seconds(local)));
}

std::int64_t ServerTimeManager::GetSecondsLeft(std::int64_t timeStamp) {
  Tick();
  const std::int64_t current = now.Value();
  // With the clock at 100, a stamp of 130 gives 30 and a stamp of 90 gives 0.
  return timeStamp < current ? 0 : timeStamp - current;
}

Ref<Promise<>> ServerTimeManager::GetInitPromise() {
  Ref<Promise<>> promise = Promise<>::Create();
  GetUnixNow()->Done([promise](const std::int64_t&) { promise->Resolve(); });
  return promise;
}

void ServerTimeManager::Tick() {
  if (!Initialized()) return;
  const std::int64_t current = engine::Application::DeviceUnixTime();
  if (current == prevNow) return;
  // Stored before publishing, so a handler that calls Now during SetValue meets the equality check
  // in Tick and does not publish the same second again.
  prevNow = current;
  now.SetValue(current);
}
}  // namespace Corvane::Core
