#pragma once

#include "core/links/LinkTo.h"
#include "engine/audio/AudioClip.h"

namespace Corvane::Core {
/// A link to a sound clip.
class AudioClipLink : public LinkTo<engine::AudioClip> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
