/*
 * Swaps a raw image between a loading state and a final texture. SetUp hides the image and shows
 * the icon, then the promise's Done or Catch callback ends in Show, which reverses both. Callbacks
 * compare the number they captured with `setUps`, so a late result of an earlier call is dropped.
 */
#include "ui/widgets/DownloadabeRawImage.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Corvane::Windows {
engine::RawImage* DownloadabeRawImage::Image() {
  if (image.Get() == nullptr) image = GetComponent<engine::RawImage>();
  return image.Get();
}

void DownloadabeRawImage::SetTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (engine::RawImage* raw = Image()) raw->SetTexture(std::move(texture));
}

void DownloadabeRawImage::SetUp(TexturePromise texture) {
  // Counted before the null check, so that a call without a promise also outdates a pending one
  // and its fallback texture is not overwritten later.
  const std::uint64_t setUp = ++setUps;
  if (texture == nullptr) {
    Show(fallbackTexture);
    return;
  }
  if (loadingIcon.Get() != nullptr) loadingIcon->GetGameObject()->SetActive(true);
  // Hidden so that the previous texture does not show behind the loading icon.
  if (engine::RawImage* raw = Image()) raw->SetEnabled(false);
  engine::ObjectRef<DownloadabeRawImage> self(this);
  texture->Done([self, setUp](const std::shared_ptr<engine::Texture2D>& loaded) {
    if (self.Get() != nullptr && self->setUps == setUp) self->Show(loaded);
  });
  texture->Catch([self, setUp](const Core::Error& /*error*/) {
    if (self.Get() != nullptr && self->setUps == setUp) self->Show(self->fallbackTexture);
  });
}

void DownloadabeRawImage::Show(std::shared_ptr<engine::Texture2D> texture) {
  if (engine::RawImage* raw = Image()) {
    raw->SetEnabled(true);
    raw->SetTexture(std::move(texture));
  }
  if (loadingIcon.Get() != nullptr) loadingIcon->GetGameObject()->SetActive(false);
}

void DownloadabeRawImage::Update() {
  if (loadingIcon.Get() == nullptr || !loadingIcon->GetGameObject()->ActiveInHierarchy()) return;
  // Degrees for this frame: 0.25 s turns the icon by 90.
  loadingIcon->Rotate({0.0f, 0.0f, 360.0f * engine::Time::UnscaledDeltaTime()});
}

void DownloadabeRawImage::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingIcon", loadingIcon);
  visitor.Field("fallbackTexture", fallbackTexture);
}
}  // namespace Corvane::Windows
