#pragma once

#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Promise.h"
#include "support/EngineFixture.h"

#include <string>

namespace core_tests {
/// A fresh engine with the main-thread dispatcher installed and processed once, so that the test's thread counts
/// as the main thread (unless `installDispatcher` is false: then nothing has made the dispatcher yet); empty
/// promise pools with ids restarting at 0.
class CoreFixture : public testing_support::EngineFixture {
 protected:
  explicit CoreFixture(bool installDispatcher = true) {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Promise<>::ResetForTests();
    if (!installDispatcher) return;
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
  }

  ~CoreFixture() override { Corvane::Core::Dispatcher::ResetForTests(); }

  /// How many entries of the level were logged with exactly this text.
  int Logged(engine::LogLevel level, const std::string& text) {
    int count = 0;
    for (const auto& entry : Logs().Entries()) {
      if (entry.level == level && entry.message == text) ++count;
    }
    return count;
  }
};
}  // namespace core_tests
