/*
 * An asynchronous storage interface: each operation returns a promise for its outcome.
 */
#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ScriptableObject;
}

namespace Corvane::Core {
/// File and configuration storage on the backend (nothing implements it).
class ICloudStorage : public virtual IModule {
 public:
  // The content type is a std::string, so a `ContentType` constant, being a string_view, needs an
  // explicit conversion.
  virtual Ref<IPromise<std::string>> UploadFile(const std::string& sourcePath, const std::string& destinationPath,
                                                const std::string& contentType) = 0;
  // Fills the caller's object through the reference; the promise itself carries no configuration.
  virtual Ref<IPromise<>> DownloadConfig(engine::ScriptableObject& configToOverride) = 0;
  virtual Ref<IPromise<>> UploadConfig(const engine::ScriptableObject& config) = 0;
  virtual Ref<IPromise<std::vector<std::uint8_t>>> DownloadRaw(const std::string& path) = 0;
};
}  // namespace Corvane::Core
