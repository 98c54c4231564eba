#pragma once

#include <memory>

#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Core {
class FacebookProfile;
}

namespace Corvane::Utils::UI {
/// Shows a Facebook profile's name in a text: "..." at once, the name when it arrives. Only the latest request
/// writes the text.
class ProfileName {
 public:
  void Show(engine::Text* text, const std::shared_ptr<Core::FacebookProfile>& profile);
  /// Empties the text and drops a name still on its way.
  void Clear(engine::Text* text);

 private:
  std::shared_ptr<int> request = std::make_shared<int>(0);
};
}  // namespace Corvane::Utils::UI
