#pragma once

#include "core/events/HandlerList.h"
#include "core/events/IStatefulEvent.h"
#include "core/interfaces/CloudActionResult.h"
#include "core/interfaces/ICloudProfile.h"
#include "core/interfaces/ICloudSave.h"
#include "core/interfaces/SetDisplayNameResult.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/Promise.h"
#include "core/serialization/RecordType.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::Core {
/// The backend account. The record-typed operations are templates over the type-erased ones the module implements.
class ICloudAuthentication : public virtual IModule {
 public:
  /// The configured base address of the rewards website.
  virtual std::string Host() const = 0;
  /// Raised with the store package id of the app the player is redirected to.
  virtual HandlerList<const std::string&>& OnAppRedirectionReceived() = 0;
  /// Raised after a successful login.
  virtual HandlerList<>& OnLogin() = 0;
  /// Raised when a login starts.
  virtual HandlerList<>& OnLoginAttempt() = 0;
  virtual HandlerList<>& OnLogout() = 0;
  /// Raised when the player leaves for the rewards website.
  virtual HandlerList<>& OnUserOpenedWebInterface() = 0;
  virtual HandlerList<ICloudProfile*>& OnProfileChanged() = 0;
  /// A profile is held (not the same as `Connected`).
  virtual bool LoggedIn() const = 0;
  /// The backend is reachable.
  virtual IStatefulEvent<bool>& Connected() = 0;
  virtual Ref<IPromise<SetDisplayNameResult>> SetDisplayName(const std::string& name) = 0;
  /// The current profile, or null.
  virtual ICloudProfile* Profile() = 0;
  /// `Success` at once when logged in and connected; else a login with the device id.
  virtual Ref<IPromise<CloudActionResult>> Login() = 0;
  virtual Ref<IPromise<CloudActionResult>> LoginWithDeviceId() = 0;
  /// Stores one key of the player's backend data.
  virtual Ref<IPromise<>> UploadData(const std::string& key, const std::string& data) = 0;
  virtual Ref<IPromise<std::string>> GetData(const std::string& key) = 0;
  /// Downloads the cloud-save record ("save_data") as a new record of `type`.
  virtual Ref<IPromise<std::shared_ptr<void>>> DownloadSaveData(const RecordType& type) = 0;
  /// Uploads the record's JSON as the cloud-save record; rejects when not logged in.
  virtual Ref<IPromise<>> UploadSaveData(const void* data, const RecordType& type) = 0;
  /// The save record: the local one when stored; else, after a successful login, the cloud copy; failing that
  /// a new record from `defaultSaveData`, which is then uploaded.
  virtual Ref<IPromise<std::shared_ptr<void>>> GetSaveData(std::function<std::shared_ptr<void>()> defaultSaveData,
                                                           const RecordType& type) = 0;
  /// Runs `callback` at once when logged in and connected; else logs in first, runs it on `Success` and
  /// otherwise calls `reject` with an error named after the result.
  virtual void CheckLogin(std::function<void()> callback, std::function<void(const Error&)> reject) = 0;
  /// Forgets the credentials and the stored profile.
  virtual void Logout() = 0;
  /// Completes a login from a payload obtained elsewhere.
  virtual void ProcessExternalLogin(const std::any& payload, Ref<Promise<CloudActionResult>> promise) = 0;
  /// Sets `Connected` to false.
  virtual void NotifyAboutDisconnect() = 0;
  /// Asks for confirmation, then opens the rewards website for the player.
  virtual void OpenWebInterface() = 0;
  virtual std::string LoggedInCustomId() const = 0;
  virtual std::string TitleId() const = 0;

  /// The cloud-save record as a T, downloaded.
  template <class T>
  Ref<IPromise<T>> DownloadSaveData() {
    return Typed<T>(DownloadSaveData(RecordType::Of<T>()));
  }

  /// The cloud-save record as an ICloudSave of the given type.
  template <class T>
  requires std::is_base_of_v<ICloudSave, T> Ref<IPromise<std::shared_ptr<ICloudSave>>> DownloadCloudSave() {
    Ref<Promise<std::shared_ptr<ICloudSave>>> result = Promise<std::shared_ptr<ICloudSave>>::Create();
    Ref<IPromise<std::shared_ptr<void>>> raw = DownloadSaveData(RecordType::Of<T>());
    raw->Done([result](const std::shared_ptr<void>& record) { result->Resolve(std::static_pointer_cast<T>(record)); });
    raw->Catch([result](const Error& error) { result->Reject(error); });
    return result;
  }

  template <class T>
  Ref<IPromise<>> UploadSaveData(const T& data) {
    return UploadSaveData(&data, RecordType::Of<T>());
  }

  template <class T>
  Ref<IPromise<T>> GetSaveData(std::function<T()> defaultSaveData) {
    return Typed<T>(GetSaveData([defaultSaveData = std::move(defaultSaveData)]()
                                    -> std::shared_ptr<void> { return std::make_shared<T>(defaultSaveData()); },
                                RecordType::Of<T>()));
  }

  template <class T>
  void CheckLogin(std::function<void()> callback, Ref<Promise<T>> promiseToReject) {
    CheckLogin(std::move(callback), [promiseToReject](const Error& error) { promiseToReject->Reject(error); });
  }

 private:
  template <class T>
  static Ref<IPromise<T>> Typed(Ref<IPromise<std::shared_ptr<void>>> raw) {
    Ref<Promise<T>> result = Promise<T>::Create();
    raw->Done([result](const std::shared_ptr<void>& record) {
      result->Resolve(record ? *static_cast<T*>(record.get()) : T{});
    });
    raw->Catch([result](const Error& error) { result->Reject(error); });
    return result;
  }
};
}  // namespace Corvane::Core
