/*
 * Turns a type-erased value into text by trying a fixed list of exact types in turn, falling
 * through to an empty text.
 */
#include "services/analytics/AnalyticsValue.h"

#include <fmt/format.h>

#include <cstdint>

namespace Corvane::Analytics {
std::string AnalyticsValue::ToText(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* text = std::any_cast<const char*>(&value)) return *text != nullptr ? *text : "";
  if (const auto* flag = std::any_cast<bool>(&value)) return *flag ? "True" : "False";
  // any_cast matches the stored type exactly, with no numeric promotion: a std::int16_t holding 5
  // matches none of these lines and becomes "", so another number type needs its own line.
  if (const auto* number = std::any_cast<std::int32_t>(&value)) return fmt::format("{}", *number);
  if (const auto* number = std::any_cast<std::int64_t>(&value)) return fmt::format("{}", *number);
  if (const auto* number = std::any_cast<std::uint32_t>(&value)) return fmt::format("{}", *number);
  if (const auto* number = std::any_cast<std::uint64_t>(&value)) return fmt::format("{}", *number);
  if (const auto* number = std::any_cast<double>(&value)) return fmt::format("{}", *number);
  if (const auto* number = std::any_cast<float>(&value)) return fmt::format("{}", *number);
  return {};
}
}  // namespace Corvane::Analytics
