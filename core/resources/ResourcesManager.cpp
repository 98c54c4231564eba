/*
 * Loads an asset by path alone: each kind is tried in turn and the first non-null result wins, so
 * the order decides when a path fits several kinds.
 */
#include "core/resources/ResourcesManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/XmlDocument.h"

namespace Corvane::Core {
std::shared_ptr<engine::Asset> ResourcesManager::Load(std::string_view path) {
  if (auto asset = engine::Resources::Load<engine::ScriptableObject>(path)) return asset;
  if (auto asset = engine::Resources::Load<engine::Template>(path)) return asset;
  if (auto asset = engine::Resources::Load<engine::Texture2D>(path)) return asset;
  if (auto asset = engine::Resources::Load<engine::XmlDocument>(path)) return asset;
  // The last attempt is returned unchecked, even when it is null.
  return engine::Resources::Load<engine::TextAsset>(path);
}
}  // namespace Corvane::Core
