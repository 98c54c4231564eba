#pragma once

#include <string>

#include "race/bridges/IMyBrickly.h"

/// The race's game-event reports, passed on to `MyBrickly::LogEvent`.
class MyBricklyEvents final : public IMyBrickly {
 public:
  void LogEvent(Event eventType, const std::string& eventName) override;
};
