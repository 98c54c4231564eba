#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

/// The skin store's items in use, as the racers read them.
class IStoreManager {
 public:
  virtual ~IStoreManager() = default;

  /// The shirt texture of the T-shirt item in use; may be null.
  virtual std::shared_ptr<engine::Texture2D> TshirtInUse() = 0;
  /// The character id in use: the index into a racer's list of models.
  virtual int CharacterInUse() = 0;
  /// The dance number in use, written to the racer's animation float "DanceType".
  virtual int AnimationInUse() = 0;
};
