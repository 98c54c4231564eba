#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

namespace engine {
class Sprite;
}

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The block's calls: the game record from the service, and the downloads of logos and videos.
class RequestsHandler {
 public:
  /// The headers of every service request: "Api-Key" with the configured key.
  static std::vector<std::pair<std::string, std::string>> Headers();

  /// The reply body of GET <base address>games/<identifier>, whatever the status; rejects when no reply arrives.
  static Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> GetGameInfo(const std::string& identifier);
  /// The picture at `url` (PNG or JPEG) as a sprite over the whole texture, pivot in the middle. Bytes that do not
  /// decode give a sprite over a 1 x 1 transparent texture (logged); a failed download rejects.
  static Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<engine::Sprite>>> DownloadingLogo(
      const std::string& url);
  /// The bytes at `url`.
  static Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> DownloadingVideo(const std::string& url);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
