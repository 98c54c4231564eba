#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Core {
/// Adjusts restored progress before the tracker synchronises (not a module; nothing implements it): sets
/// `pendingIncrements` for the item, which the tracker adds locally.
class IProgressRestoreHandler {
 public:
  virtual ~IProgressRestoreHandler() = default;

  virtual void RestoreAchievements(const std::string& id, std::int32_t current, std::int32_t& pendingIncrements) = 0;
  virtual void RestoreQuests(const std::string& id, std::int32_t current, std::int32_t& pendingIncrements) = 0;
};
}  // namespace Corvane::Core
