#pragma once

#include "engine/platform/Clipboard.h"

#include <string>
#include <string_view>

namespace engine {
/// The desktop's clipboard through SDL's video subsystem. While no window has SDL's video up, the text stays in
/// this object, so a copy never fails. One per process, never destroyed: a platform may keep it installed after
/// the window is gone.
class SdlClipboard final : public Clipboard {
 public:
  static SdlClipboard& Instance();

  void SetText(std::string_view text) override;
  std::string Text() override;

 private:
  SdlClipboard() = default;

  std::string withoutVideo;
};
}  // namespace engine
