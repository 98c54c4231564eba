#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/events/Event.h"

namespace Corvane::Core {
/// The boot component as modules see it (through `IApp::Boot`): the application's life notifications and its
/// restart. Main thread only.
class IBoot {
 public:
  virtual ~IBoot() = default;

  /// Swallows the pause (and the resume) that comes within the next second, e.g. the one an advert causes.
  virtual void IgnoreNextPauseEvent() = 0;
  /// Unloads the application and creates it anew; resolves once the new one is initialised.
  virtual Ref<IPromise<>> Restart() = 0;

  /// The app went to the background, or is quitting.
  virtual engine::Event<>& OnPaused() = 0;
  /// The app came back from the background (one frame after the notification).
  virtual engine::Event<>& OnResumed() = 0;
  /// The application's init promise has settled.
  virtual engine::Event<>& OnInitialized() = 0;
  /// The app gained (true) or lost (false) the focus.
  virtual engine::Event<bool>& OnFocused() = 0;
};
}  // namespace Corvane::Core
