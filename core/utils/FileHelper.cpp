/*
 * Joins the parts by plain concatenation; an empty name gives the address of the assets folder
 * itself.
 */
#include "core/utils/FileHelper.h"

#include "engine/platform/Application.h"

namespace Corvane::Core {
std::string FileHelper::GetStreamingAssetsPath(std::string_view fileName) {
  if (!fileName.empty() && fileName.front() == '/') return std::string(fileName);
  return "jar:file://" + engine::Application::DataPath() + "/!assets/" + std::string(fileName);
}
}  // namespace Corvane::Core
