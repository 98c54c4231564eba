/*
 * Holds what one leaderboard row shows, filled through setters and read back through getters. The
 * avatar is a promise, so a row can be filled while its texture is still downloading. Going back
 * to the pool runs Dispose(), which drops only the avatar; the other fields keep their values
 * until a setter overwrites them.
 */
#pragma once

#include "core/memory/Ref.h"
#include "core/numbers/BigNumber.h"
#include "core/pooling/BasePooled.h"
#include "core/promises/IPromise.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
// Forward declarations are enough here, since the row refers to both classes only through shared
// pointers.
class Sprite;
class Texture2D;
}  // namespace engine

namespace Corvane::Core {
/// One pooled leaderboard row. Returning it to its pool disposes it: the row releases its share of the avatar.
class LeaderboardPlayerEntry : public Pooling::BasePooled {
 public:
  std::int64_t Position() const { return position; }
  void SetPosition(std::int64_t value) { position = value; }
  const std::string& DisplayName() const { return displayName; }
  void SetDisplayName(std::string value) { displayName = std::move(value); }
  const BigNumber& Score() const { return score; }
  void SetScore(BigNumber value) { score = std::move(value); }
  const Ref<IPromise<std::shared_ptr<engine::Texture2D>>>& Avatar() const { return avatar; }
  void SetAvatar(Ref<IPromise<std::shared_ptr<engine::Texture2D>>> value) { avatar = std::move(value); }
  const std::shared_ptr<const engine::Sprite>& ValueIcon() const { return valueIcon; }
  void SetValueIcon(std::shared_ptr<const engine::Sprite> value) { valueIcon = std::move(value); }

  void Dispose() override;

 protected:
  void OnReturnedToPool() override { Dispose(); }

 private:
  std::int64_t position = 0;
  std::string displayName;
  BigNumber score;
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> avatar;
  std::shared_ptr<const engine::Sprite> valueIcon;
};
}  // namespace Corvane::Core
