#pragma once

#include "core/links/LinkTo.h"
#include "services/leaderboards/ScoresHandler.h"

namespace Corvane::Playfab {
/// A link to the leaderboards' score source.
class ScoresHandlerLink : public Core::LinkTo<ScoresHandler> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Playfab
