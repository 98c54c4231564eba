/*
 * Wraps the backend client's callbacks in promises and builds the save logic on them. GetSaveData
 * is the top of the chain: it takes the local state, logs in, and downloads only if the local
 * record was newly made, falling back to uploading that record. The download and upload go through
 * GetData and UploadData with the one save key. Callbacks keep a plain this and a plain pointer to
 * the record type, so both must live until the answers have arrived.
 */
#include "services/cloudsave/CloudSave.h"

#include "engine/diagnostics/Log.h"

#include <exception>
#include <utility>

namespace Corvane::Playfab {
using namespace packages::backend_client;

namespace {
const char* const kNotLoggedIn = "PLAYFAB: Not logged in";
const char* const kCannotParse = "PLAYFAB: Cannot parse Playfab save data: ";
}  // namespace

CloudSave::CloudSave(BackendClient& client, Core::ICloudAuthentication& account, Core::ISerializator* cache,
                     LogLine log)
    : client(client), account(account), cache(cache), log(std::move(log)) {}

Core::Ref<Core::IPromise<>> CloudSave::UploadData(const std::string& key, const std::string& data) {
  Core::Ref<Core::Promise<>> promise = Core::Promise<>::Create();
  UpdateUserDataRequest request;
  request.Data[key] = data;
  request.Permission = UserDataPermission::Public;
  // One failure path serves both the backend's error answer and an exception thrown while sending,
  // so callers see a rejected promise in either case.
  auto failed = [this, promise](const std::string& message) {
    log("data saving error: " + message);
    promise->Reject(Core::MakeError(message));
  };
  try {
    client.UpdateUserData(
        request,
        [this, promise](const UpdateUserDataResult& result) {
          log("data saved: " + engine::Json{{"DataVersion", result.DataVersion}}.dump());
          promise->Resolve();
        },
        [failed](const BackendError& error) { failed(error.ErrorMessage); });
  } catch (const std::exception& error) {
    failed(error.what());
  }
  return promise;
}

Core::Ref<Core::IPromise<std::string>> CloudSave::GetData(const std::string& key) {
  Core::Ref<Core::Promise<std::string>> promise = Core::Promise<std::string>::Create();
  auto failed = [this, promise](const std::string& message) {
    log("Cannot get data: " + message);
    promise->Reject(Core::MakeError(message));
  };
  try {
    client.GetUserData(
        GetUserDataRequest{{key}},
        [this, key, promise](const GetUserDataResult& result) {
          const auto found = result.Data.find(key);
          // A successful answer may still lack the key, which is a rejection here and not an empty
          // text; a key stored with "" does resolve, with "".
          if (found == result.Data.end()) {
            log("Cannot get data: " + key);
            promise->Reject(Core::MakeError("Cannot get data with key " + key));
            return;
          }
          promise->Resolve(found->second.Value);
        },
        [failed](const BackendError& error) { failed(error.ErrorMessage); });
  } catch (const std::exception& error) {
    failed(error.what());
  }
  return promise;
}

Core::Ref<Core::IPromise<std::shared_ptr<void>>> CloudSave::DownloadSaveData(const Core::RecordType& type) {
  // The check comes first so that no request is sent without a login.
  if (!account.LoggedIn()) return Core::Promise<std::shared_ptr<void>>::Rejected(Core::MakeError(kNotLoggedIn));
  Core::Ref<Core::Promise<std::shared_ptr<void>>> promise = Core::Promise<std::shared_ptr<void>>::Create();
  const Core::RecordType* recordType = &type;
  Core::Ref<Core::IPromise<std::string>> text = GetData(std::string(SaveDataKey));
  text->Done([promise, recordType](const std::string& saved) {
    // An empty text counts as no save and is rejected before the parser sees it.
    if (saved.empty()) {
      promise->Reject(Core::MakeError("PLAYFAB: parse Playfab save data"));
      return;
    }
    try {
      std::shared_ptr<void> record = recordType->FromJson(saved);
      if (record) {
        promise->Resolve(std::move(record));
      } else {
        // A null record and a thrown exception both mean unreadable text. The first is rejected
        // with a message holding the text, the second with the original exception.
        promise->Reject(Core::MakeError(kCannotParse + saved));
      }
    } catch (const std::exception& error) {
      engine::Log::Error(kCannotParse + saved + " \n " + error.what());
      promise->Reject(std::current_exception());
    }
  });
  // Done handles only a text that arrived; without this forwarding, a failed GetData would leave
  // the outer promise pending.
  text->Catch([promise](const Core::Error& error) { promise->Reject(error); });
  return promise;
}

Core::Ref<Core::IPromise<>> CloudSave::UploadSaveData(const void* data, const Core::RecordType& type) {
  if (!account.LoggedIn()) return Core::Promise<>::Rejected(Core::MakeError(kNotLoggedIn));
  return UploadData(std::string(SaveDataKey), type.ToJson(data));
}

std::shared_ptr<void> CloudSave::GetLocalState(const std::function<std::shared_ptr<void>()>& defaultSave,
                                               const Core::RecordType& type, bool& newSaveCreated) {
  if (cache != nullptr && cache->Exists(type)) {
    // An entry that exists but deserializes to null is treated like a missing one and falls
    // through to the default.
    if (std::shared_ptr<void> stored = cache->Deserialize(type)) {
      newSaveCreated = false;
      return stored;
    }
  }
  newSaveCreated = true;
  std::shared_ptr<void> fresh = defaultSave();
  // The new record is stored before it is returned, so the next call finds it in the cache and
  // reports newSaveCreated as false, provided the write succeeded.
  if (cache != nullptr) cache->Serialize(fresh.get(), type, true);
  return fresh;
}

Core::Ref<Core::IPromise<std::shared_ptr<void>>> CloudSave::GetSaveData(
    std::function<std::shared_ptr<void>()> defaultSave, const Core::RecordType& type) {
  Core::Ref<Core::Promise<std::shared_ptr<void>>> promise = Core::Promise<std::shared_ptr<void>>::Create();
  bool newSaveCreated = false;
  std::shared_ptr<void> local = GetLocalState(defaultSave, type, newSaveCreated);
  const Core::RecordType* recordType = &type;
  Core::Ref<Core::IPromise<Core::CloudActionResult>> login = account.Login();
  login->Done([this, promise, local, newSaveCreated, recordType](const Core::CloudActionResult& result) {
    // With a cached record the flag is false and the local record is returned even after a
    // successful login. With a new record and a successful login, the download below decides.
    if (result != Core::CloudActionResult::Success || !newSaveCreated) {
      promise->Resolve(local);
      return;
    }
    Core::Ref<Core::IPromise<std::shared_ptr<void>>> cloud = DownloadSaveData(*recordType);
    cloud->Done([promise](const std::shared_ptr<void>& record) { promise->Resolve(record); });
    cloud->Catch([this, promise, local, recordType](const Core::Error&) {
      // The upload's promise is not waited for, so its outcome does not delay or change the record
      // handed to the caller.
      UploadSaveData(local.get(), *recordType);
      promise->Resolve(local);
    });
  });
  // A rejected login also ends in the local record, which keeps the returned promise from
  // rejecting.
  login->Catch([promise, local](const Core::Error&) { promise->Resolve(local); });
  return promise;
}
}  // namespace Corvane::Playfab
