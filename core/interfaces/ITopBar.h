#pragma once

namespace engine {
class RectTransform;
}

namespace Corvane::Core {
/// The shared bar above the windows (not a module).
class ITopBar {
 public:
  virtual ~ITopBar() = default;

  /// Prepares the bar.
  virtual void Init() = 0;
  virtual bool IsShown() const = 0;
  virtual void SetIsShown(bool shown) = 0;
  virtual engine::RectTransform* RectTransform() const = 0;
};
}  // namespace Corvane::Core
