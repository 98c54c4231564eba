/*
 * Starts GET transfers on one shared client and settles a promise from each response callback. The
 * transfers move on only while the component's frame step polls the client, so a caller receives a
 * pending promise first, except for an image already cached. Image downloads also pass through a
 * decode step and fill the cache; raw downloads run a coroutine beside the transfer that reads its
 * progress by request id.
 */
#include "core/network/NetworkManager.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Texture2D.h"

#include <utility>

namespace Corvane::Core {
namespace {
constexpr const char* emptyResponse = "Empty response";
}

Ref<IPromise<std::string>> NetworkManager::Get(const std::string& url, std::int32_t timeoutSeconds) {
  Ref<Promise<std::string>> promise = Promise<std::string>::Create();
  client.Get(url, timeoutSeconds, [promise](const engine::HttpResponse& response) {
    if (response.IsError())
      promise->Reject(MakeError(response.error));
    else if (response.body.empty())
      promise->Reject(MakeError(emptyResponse));
    else
      promise->Resolve(response.body);
  });
  return promise;
}

Ref<IPromise<std::shared_ptr<engine::Texture2D>>> NetworkManager::DownloadImage(const std::string& url) {
  using Texture = std::shared_ptr<engine::Texture2D>;
  // Only finished downloads are found here. Calls for an address whose first image is still on its
  // way each send their own request.
  const auto cached = downloadedTextures.find(url);
  if (cached != downloadedTextures.end()) return Promise<Texture>::Resolved(cached->second);

  Ref<Promise<Texture>> promise = Promise<Texture>::Create();
  // The response can arrive after this component is gone, so the callback holds a handle and tests
  // it instead of capturing `this`. Without a manager the texture is not cached, but the promise
  // still resolves.
  engine::ObjectRef<NetworkManager> self(this);
  client.Get(url, 0, [self, url, promise](const engine::HttpResponse& response) {
    if (response.IsError()) {
      promise->Reject(MakeError(response.error));
      return;
    }
    Texture texture;
    if (!response.body.empty()) {
      try {
        texture = engine::Texture2D::Decode(response.body, url);
      } catch (const engine::AssetError&) {
        // A body that cannot be decoded ends like an empty one: the promise rejects with the same
        // text.
        texture = nullptr;
      }
    }
    if (!texture) {
      promise->Reject(MakeError(emptyResponse));
      return;
    }
    texture->SetName(url);
    // When downloads of one address overlap, try_emplace keeps the texture that arrived first.
    if (NetworkManager* manager = self.Get()) manager->downloadedTextures.try_emplace(url, texture);
    promise->Resolve(texture);
  });
  return promise;
}

Ref<IPromise<std::vector<std::uint8_t>>> NetworkManager::DownloadRaw(const std::string& url,
                                                                     std::function<void(std::int64_t)> progressBytes) {
  using Bytes = std::vector<std::uint8_t>;
  Ref<Promise<Bytes>> promise = Promise<Bytes>::Create();
  const engine::HttpRequestId request = client.Get(url, 0, [promise](const engine::HttpResponse& response) {
    if (response.IsError())
      promise->Reject(MakeError(response.error));
    else if (response.body.empty())
      promise->Reject(MakeError(emptyResponse));
    else
      promise->Resolve(Bytes(response.body.begin(), response.body.end()));
  });
  StartCoroutine(ProgressRoutine(std::move(progressBytes), request, promise));
  return promise;
}

// The parameters are taken by value because the coroutine frame must own them: it resumes in later
// frames, after DownloadRaw has returned.
engine::Routine NetworkManager::ProgressRoutine(std::function<void(std::int64_t)> progressBytes,
                                                engine::HttpRequestId request,
                                                Ref<Promise<std::vector<std::uint8_t>>> promise) {
  float lastProgress = 0.0f;
  std::uint64_t lastBytes = 0;
  for (;;) {
    const engine::HttpProgress progress = client.Progress(request);
    // This test comes before the reports, so bytes that arrive together with completion are not
    // reported and the last count can be below the full size.
    if (progress.done) co_return;
    if (progressBytes && progress.bytesReceived != lastBytes) {
      lastBytes = progress.bytesReceived;
      progressBytes(static_cast<std::int64_t>(lastBytes));
    }
    if (promise->CurrentState() == PromiseState::Pending && progress.fraction != lastProgress) {
      lastProgress = progress.fraction;
      promise->ReportProgress(lastProgress);
    }
    co_await engine::NextFrame{};
  }
}
}  // namespace Corvane::Core
