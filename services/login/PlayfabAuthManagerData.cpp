// The login module's user data, cloud save, reports and rewards-website link.
#include "core/app/IApp.h"
#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/diagnostics/Log.h"
#include "services/cloudsave/CloudSave.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/reports/BackendReports.h"
#include "services/weblink/RewardsWebsite.h"

namespace Corvane::Playfab {
using Core::Ref;

// Built on first use with the serializer known at that moment, so a call made before
// initialisation has resolved the services hands over null unless one was given to the
// constructor.
CloudSave& PlayfabAuthManager::Saves() {
  if (!cloudSave) {
    cloudSave = std::make_unique<CloudSave>(client, *this, services.serializator,
                                            [this](std::string_view line) { Log(std::string(line)); });
  }
  return *cloudSave;
}

// The first login may build this before the modules are all initialised, when `cloudScript` is
// still null. The lookup therefore reads the member at each call instead of capturing its value.
BackendReports& PlayfabAuthManager::Reports() {
  if (!reports) {
    ReportServices lookups = App() != nullptr ? ReportServices::Of(*App()) : ReportServices{};
    // The server-function module is the one found once every module was initialised.
    lookups.cloudScript = [this] { return cloudScript; };
    // Gives the reports a callable in every case; the build number is 0 when the application
    // supplies no lookup.
    if (!lookups.buildNumber) lookups.buildNumber = [] { return std::int32_t{0}; };
    reports = std::make_unique<BackendReports>(*this, std::move(lookups));
  }
  return *reports;
}

Ref<Core::IPromise<>> PlayfabAuthManager::UploadData(const std::string& key, const std::string& data) {
  return Saves().UploadData(key, data);
}

Ref<Core::IPromise<std::string>> PlayfabAuthManager::GetData(const std::string& key) { return Saves().GetData(key); }

Ref<Core::IPromise<std::shared_ptr<void>>> PlayfabAuthManager::DownloadSaveData(const Core::RecordType& type) {
  return Saves().DownloadSaveData(type);
}

Ref<Core::IPromise<>> PlayfabAuthManager::UploadSaveData(const void* data, const Core::RecordType& type) {
  return Saves().UploadSaveData(data, type);
}

Ref<Core::IPromise<std::shared_ptr<void>>> PlayfabAuthManager::GetSaveData(
    std::function<std::shared_ptr<void>()> defaultSaveData, const Core::RecordType& type) {
  return Saves().GetSaveData(std::move(defaultSaveData), type);
}

void PlayfabAuthManager::OpenWebInterface() {
  Core::IWindowsManager* windows = App() != nullptr ? App()->WindowsManager() : nullptr;
  if (windows == nullptr) {
    engine::Log::Error("The rewards website needs the window manager for its confirmation");
    return;
  }
  // Host, custom id and title id are read when the player confirms, not when the question is
  // shown, so a login finishing in between is taken into account. Without a confirmation the event
  // is not raised.
  RewardsWebsite::Confirm(*windows, [this, watch = alive.Watched()] {
    if (!watch.IsAlive()) return;
    RewardsWebsite::Visit(host, loggedInCustomId, titleId);
    onUserOpenedWebInterface.Raise();
  });
}

void PlayfabAuthManager::AddReportHandlers() {
  // Without an ads module the reports are not even created here; the first successful login does
  // that.
  if (ads != nullptr) Reports().ListenTo(*ads);
}

void PlayfabAuthManager::BeginInstallReferrerReport() { Reports().ReportInstallReferrer(); }
}  // namespace Corvane::Playfab
