#pragma once

namespace Corvane::Core {
/// A reference to an asset by its resource path.
class ILink {
 public:
  virtual ~ILink() = default;
  /// The path is empty or "null".
  virtual bool IsEmpty() const = 0;
  /// The link names something (what that takes depends on the link class).
  virtual bool HasValue() const = 0;
};
}  // namespace Corvane::Core
