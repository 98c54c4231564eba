#pragma once

#include <cstdint>
#include <string>

namespace Corvane::ProgressTracker::UI {
/// The running application's text for `key`; the key itself without a localisation manager.
std::string LocalizedText(const std::string& key);
/// The same, with "{0}" replaced by `argument`.
std::string LocalizedText(const std::string& key, std::int32_t argument);
}  // namespace Corvane::ProgressTracker::UI
