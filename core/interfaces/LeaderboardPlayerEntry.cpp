#include "core/interfaces/LeaderboardPlayerEntry.h"

namespace Corvane::Core {
void LeaderboardPlayerEntry::Dispose() {
  // Textures are shared: destroying the row's avatar means releasing the row's share. Dropping the promise
  // does that, now or, for a download still under way, as soon as nothing else holds the promise.
  avatar = nullptr;
}
}  // namespace Corvane::Core
