#pragma once

#include "core/localization/LanguageId.h"
#include "engine/canvas/Sprite.h"

#include <memory>

namespace Corvane::Windows {
/// One row of the language selector.
struct LanguageView {
  Core::LanguageId Language{};
  /// The language's configured icon, or none.
  std::shared_ptr<const engine::Sprite> Icon;
  bool IsCurrentLanguage = false;
};
}  // namespace Corvane::Windows
