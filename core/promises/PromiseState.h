#pragma once

#include <cstdint>
#include <string_view>

namespace Corvane::Core {
/// Where a promise is in its life: it leaves Pending once, for Resolved or Rejected.
enum class PromiseState : std::int32_t {
  Pending = 0,
  Resolved = 1,
  Rejected = 2,
};

/// The state's name as messages show it ("Pending", "Resolved", "Rejected").
constexpr std::string_view PromiseStateName(PromiseState state) {
  switch (state) {
    case PromiseState::Pending:
      return "Pending";
    case PromiseState::Resolved:
      return "Resolved";
    case PromiseState::Rejected:
      return "Rejected";
  }
  return "Unknown";
}
}  // namespace Corvane::Core
