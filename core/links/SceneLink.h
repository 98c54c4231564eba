#pragma once

#include "core/links/Link.h"

#include <string>

namespace Corvane::Core {
/// The path of a scene.
class SceneLink : public Link {
 public:
  using Link::Link;

  /// The path is neither "null" nor empty.
  bool HasValue() const override;
  /// The scene's name as the engine loads it: the last path segment without its extension.
  std::string ToString() const override;
};
}  // namespace Corvane::Core
