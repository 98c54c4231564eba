#pragma once

#include "core/interfaces/INetworkManager.h"
#include "core/modules/BehaviourModule.h"
#include "core/promises/Promise.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace Corvane::Core {
/// The default network module: HTTP GET through the engine's client, whose transfers this component advances in
/// its frame step, so every request completes on the main thread. A status of 400 or more and a network error
/// reject with the request's error text; an empty body rejects with "Empty response". Nothing is retried.
///
/// Downloaded images are cached per address for the module's life: the first texture to arrive for an address
/// stays, later callers of that address get it at once, and every caller shares it (releasing a texture releases
/// that caller's share only).
class NetworkManager : public BehaviourModule, public INetworkManager {
  ENGINE_TYPE(NetworkManager)

 public:
  static constexpr bool defaultModule = true;
  static constexpr bool disallowCustomModuleBehaviours = true;

  Ref<IPromise<std::string>> Get(const std::string& url, std::int32_t timeoutSeconds = 5) override;
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> DownloadImage(const std::string& url) override;
  Ref<IPromise<std::vector<std::uint8_t>>> DownloadRaw(const std::string& url,
                                                       std::function<void(std::int64_t)> progressBytes = {}) override;

  /// Addresses whose image is cached.
  std::size_t CachedTextureCount() const { return downloadedTextures.size(); }

  void Update() override { client.Poll(); }

 private:
  /// Reports the bytes received and the progress fraction of a raw download once per frame until it is done.
  engine::Routine ProgressRoutine(std::function<void(std::int64_t)> progressBytes, engine::HttpRequestId request,
                                  Ref<Promise<std::vector<std::uint8_t>>> promise);

  engine::HttpClient client;
  std::map<std::string, std::shared_ptr<engine::Texture2D>> downloadedTextures;
};
}  // namespace Corvane::Core
