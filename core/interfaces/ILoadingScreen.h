#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <string>

namespace Corvane::Core {
/// The boot's loading screen (not a module).
class ILoadingScreen {
 public:
  virtual ~ILoadingScreen() = default;

  /// Shows the screen with an empty progress bar; the promise is resolved at once.
  virtual Ref<IPromise<>> Show() = 0;
  /// Hides the screen; the promise is resolved at once.
  virtual Ref<IPromise<>> Hide() = 0;
  /// The loading progress, 0..1.
  virtual void SetLoadProgress(float progress) = 0;
  virtual void SetVersion(const std::string& version) = 0;
};
}  // namespace Corvane::Core
