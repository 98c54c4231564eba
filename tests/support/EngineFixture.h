#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/platform/FakePlatform.h"

namespace testing_support {

/// A fresh headless engine per test: the tick clock (1/60 s frames, 0.02 s fixed steps), random seed 1, a fake
/// platform with a temporary data folder, and a capture of everything logged (stderr muted).
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;
  /// Destroys the engine before the test's own members, so hooks that run at tear-down still find them.
  void TearDown() override;

  engine::Engine& Engine() { return *engine_; }
  engine::FakePlatform& Platform() { return *platform_; }
  engine::LogCapture& Logs() { return *logs_; }

  void Step(int frames = 1) { engine_->RunFrames(frames); }
  /// Recreates the engine, e.g. with other frame lengths; the platform and the log capture stay.
  void Restart(const engine::Engine::Settings& settings);

 private:
  std::unique_ptr<engine::LogCapture> logs_;
  std::unique_ptr<engine::FakePlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
