#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace Corvane::Playfab {
/// The custom id of the first successful login on this device, kept in the local cache. Every later device login
/// uses it, so the player stays on one account whichever identifier the platform answers with later.
struct PlayfabLoginId {
  std::string customId;

  ENGINE_RECORD(PlayfabLoginId, customId)
};
}  // namespace Corvane::Playfab
