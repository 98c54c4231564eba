#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Corvane::Core {
/// HTTP downloads. Requests complete on the main thread; an HTTP status of 400 or more, a network error and an
/// empty body reject.
class INetworkManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// The body of a GET request as text.
  virtual Ref<IPromise<std::string>> Get(const std::string& url, std::int32_t timeoutSeconds = 5) = 0;
  /// A downloaded image, cached per address. Every caller holds a share of the texture; dropping it releases
  /// that share only.
  virtual Ref<IPromise<std::shared_ptr<engine::Texture2D>>> DownloadImage(const std::string& url) = 0;
  /// The body as bytes, reporting the bytes received so far to `progressBytes`.
  virtual Ref<IPromise<std::vector<std::uint8_t>>> DownloadRaw(
      const std::string& url, std::function<void(std::int64_t)> progressBytes = {}) = 0;
};
}  // namespace Corvane::Core
