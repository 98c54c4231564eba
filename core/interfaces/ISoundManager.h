/*
 * Contract for playing audio clips once or in a loop, with muting by sound type or for all types
 * together.
 */
#pragma once

#include "core/interfaces/SoundType.h"
#include "core/modules/IModule.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Corvane::Core {
/// Sound playback (nothing implements it).
class ISoundManager : public virtual IModule {
 public:
  virtual void PlayOnce(std::shared_ptr<const engine::AudioClip> clip, SoundType type, float volumeScale = 1.0f) = 0;
  virtual void PlayLoop(std::shared_ptr<const engine::AudioClip> clip, SoundType type, float volumeScale = 1.0f) = 0;
  // No handle is returned by PlayLoop, so a loop is identified here by its clip and sound type.
  virtual void StopLoop(std::shared_ptr<const engine::AudioClip> clip, SoundType type) = 0;
  virtual void SetMuted(bool muted, SoundType type) = 0;
  virtual void SetMutedAll(bool muted) = 0;
  virtual bool IsMuted(SoundType type) = 0;
};
}  // namespace Corvane::Core
