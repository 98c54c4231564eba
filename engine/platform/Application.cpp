/*
 * Holds a plain pointer to the installed platform and, while it is null, falls back to a
 * function-local static built on first use.
 */
#include "engine/platform/Application.h"

#include "engine/platform/DesktopPlatform.h"

namespace engine {
namespace {
Platform* current = nullptr;

Platform& ProcessDefault() {
  static DesktopPlatform platform;
  return platform;
}
}  // namespace

Platform& Application::GetPlatform() { return current != nullptr ? *current : ProcessDefault(); }

void Application::SetPlatform(Platform* platform) { current = platform; }
}  // namespace engine
