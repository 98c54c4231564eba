#pragma once

#include <string>
#include <string_view>

namespace engine {
/// A system clipboard's text. The window backend provides the desktop's; a platform without one keeps the text
/// for the process alone. Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  /// Puts the text on the clipboard, replacing what was there.
  virtual void SetText(std::string_view text) = 0;
  /// The clipboard's text; empty when it holds none.
  virtual std::string Text() = 0;
};
}  // namespace engine
