/*
 * Steps the engine in a loop without sleeping or passing a time. The stop conditions are tested
 * before each step, so a maxFrames of 0 steps nothing but still sends the quit message.
 */
#include "engine/loop/HeadlessDriver.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace engine {

std::int64_t HeadlessDriver::Run(std::int64_t maxFrames, const std::function<bool()>& stopWhen) {
  std::int64_t frames = 0;
  while (frames < maxFrames && !Application::GetPlatform().IsQuitRequested()) {
    if (stopWhen && stopWhen()) break;
    engine_.Step();
    ++frames;
  }
  engine_.SendApplicationQuit();
  return frames;
}

}  // namespace engine
