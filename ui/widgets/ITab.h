#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Corvane::Utils::UI {
/// What one tab of a `Toolbar` shows on its button.
class ITab {
 public:
  virtual ~ITab() = default;
  /// The button's caption.
  virtual std::string Name() const = 0;
  /// The button's icon; may be null.
  virtual std::shared_ptr<engine::Sprite> Icon() const = 0;
};
}  // namespace Corvane::Utils::UI
