/*
 * Controls how long a test's engine lives: the platform and the log capture are made before it and
 * outlast it, because the engine's settings hold a plain pointer to the platform. Resetting an
 * already empty engine pointer does nothing, so `TearDown` and the destructor can both do it.
 */
#include "support/EngineFixture.h"

namespace testing_support {

namespace {
engine::Engine::Settings DefaultSettings(engine::Platform* platform) {
  engine::Engine::Settings settings;
  settings.randomSeed = 1;
  settings.platform = platform;
  return settings;
}
}  // namespace

EngineFixture::EngineFixture()
    : logs_(std::make_unique<engine::LogCapture>(true)), platform_(std::make_unique<engine::FakePlatform>()) {
  engine_ = std::make_unique<engine::Engine>(DefaultSettings(platform_.get()));
}

EngineFixture::~EngineFixture() { engine_.reset(); }

void EngineFixture::TearDown() { engine_.reset(); }

void EngineFixture::Restart(const engine::Engine::Settings& settings) {
  // The old engine is gone before the new one is built, so the two never exist together.
  engine_.reset();
  engine::Engine::Settings withPlatform = settings;
  withPlatform.platform = platform_.get();
  engine_ = std::make_unique<engine::Engine>(withPlatform);
}

}  // namespace testing_support
