#pragma once

#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ISerializator.h"
#include "core/memory/Ref.h"
#include "core/promises/Promise.h"
#include "core/serialization/RecordType.h"
#include "packages/backend_client/BackendClient.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Corvane::Playfab {
/// The player's user data on the backend (one text per key, written public) and, on top of it, the cloud save:
/// the app's save record as JSON under "save_data". The local copy in the cache wins over the cloud whenever there
/// is one. The login module owns one and answers its user-data and save operations with it. Results arrive from
/// the backend client's frame update.
class CloudSave {
 public:
  /// The one user-data key of the cloud save.
  static constexpr std::string_view SaveDataKey = "save_data";

  /// Writes a line of the owner's debug log.
  using LogLine = std::function<void(std::string_view line)>;

  /// `client`, `account` (the login module) and `cache` must outlive the cloud save; without a cache nothing is
  /// kept locally.
  CloudSave(packages::backend_client::BackendClient& client, Core::ICloudAuthentication& account,
            Core::ISerializator* cache, LogLine log);

  /// Stores `data` under `key`; rejects with the backend's message.
  Core::Ref<Core::IPromise<>> UploadData(const std::string& key, const std::string& data);
  /// The text under `key`; rejects with "Cannot get data with key <key>" when there is none, or the backend's
  /// message.
  Core::Ref<Core::IPromise<std::string>> GetData(const std::string& key);
  /// The cloud save as a new record of `type`; rejects when no profile is held, when there is none, and when it
  /// does not read as a `type`.
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> DownloadSaveData(const Core::RecordType& type);
  /// Writes `data` (of `type`) as the cloud save; rejects at once, sending nothing, when no profile is held.
  Core::Ref<Core::IPromise<>> UploadSaveData(const void* data, const Core::RecordType& type);
  /// The save record: the local one when the cache holds one; else, after a successful login, the cloud's; else a
  /// fresh `defaultSave()`, stored locally and uploaded. Never rejects.
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> GetSaveData(std::function<std::shared_ptr<void>()> defaultSave,
                                                               const Core::RecordType& type);

  /// The cached record of `type`; without one, a new `defaultSave()`, stored, with `newSaveCreated` set.
  std::shared_ptr<void> GetLocalState(const std::function<std::shared_ptr<void>()>& defaultSave,
                                      const Core::RecordType& type, bool& newSaveCreated);

 private:
  packages::backend_client::BackendClient& client;
  Core::ICloudAuthentication& account;
  Core::ISerializator* cache;
  LogLine log;
};
}  // namespace Corvane::Playfab
