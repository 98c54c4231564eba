#pragma once

namespace Corvane::Notifications {
/// How insistently the channel's notifications announce themselves.
enum class NotificationImportance {
  None = 0,
  Low = 1,
  High = 2,
};
}  // namespace Corvane::Notifications
