#pragma once

#include "engine/core/ObjectRef.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace packages::ad_network {
/// The full-screen picture of a simulated ad on the game's canvas: a dark cover over everything, the ad's title, a
/// countdown and a close button. It blocks taps to the game while it is up.
class AdOverlay {
 public:
  /// Opens the overlay; `onClose` runs when the player taps close.
  AdOverlay(const std::string& title, std::function<void()> onClose);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  /// Sets the line under the title, e.g. the seconds left.
  void SetStatus(const std::string& status);
  /// The overlay's root object (null once the engine has destroyed it).
  engine::GameObject* Root() const { return root.Get(); }

 private:
  engine::ObjectRef<engine::GameObject> root;
  engine::ObjectRef<engine::Text> status;
};
}  // namespace packages::ad_network
