/*
 * Tightens links for scenes: an empty path is no value, and the text form is the bare scene name.
 */
#include "core/links/SceneLink.h"

#include "core/utils/ExtentionMethods.h"

namespace Corvane::Core {
bool SceneLink::HasValue() const { return Path != NullPath && !Path.empty(); }

std::string SceneLink::ToString() const { return ExtentionMethods::RemoveExtention(GetName()); }
}  // namespace Corvane::Core
