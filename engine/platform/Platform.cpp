/*
 * Looks packages up by exact id and routes clipboard reads and writes to the installed clipboard
 * or a process string; switching between them copies no text across.
 */
#include "engine/platform/Platform.h"

#include <algorithm>

namespace engine {
bool Platform::IsPackageInstalled(std::string_view packageId) const {
  const std::vector<std::string> packages = InstalledPackages();
  return std::find(packages.begin(), packages.end(), packageId) != packages.end();
}

void Platform::SetClipboardText(std::string_view text) {
  if (installedClipboard != nullptr)
    installedClipboard->SetText(text);
  else
    processClipboard = text;
}

std::string Platform::ClipboardText() {
  return installedClipboard != nullptr ? installedClipboard->Text() : processClipboard;
}
}  // namespace engine
