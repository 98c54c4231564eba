#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>

namespace Corvane::Windows {
/// An image fed by a texture promise: a turning loading icon stands in until the texture arrives. Only the promise
/// of the latest `SetUp` counts; a texture promise that rejects shows the fallback texture.
class DownloadabeRawImage : public engine::Behaviour {
  ENGINE_TYPE(DownloadabeRawImage)

 public:
  using TexturePromise = Core::Ref<Core::IPromise<std::shared_ptr<engine::Texture2D>>>;

  /// Shows the loading icon until `texture` settles; without a promise shows the fallback texture at once.
  void SetUp(TexturePromise texture);
  void SetTexture(std::shared_ptr<engine::Texture2D> texture);
  /// Turns a visible loading icon once per second of real time.
  void Update() override;

  engine::RawImage* Image();

  void SetLoadingIcon(engine::Transform* icon) { loadingIcon = icon; }
  void SetFallbackTexture(std::shared_ptr<engine::Texture2D> texture) { fallbackTexture = std::move(texture); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Show(std::shared_ptr<engine::Texture2D> texture);

  engine::ObjectRef<engine::Transform> loadingIcon;
  std::shared_ptr<engine::Texture2D> fallbackTexture;
  engine::ObjectRef<engine::RawImage> image;
  std::uint64_t setUps = 0;
};
}  // namespace Corvane::Windows
