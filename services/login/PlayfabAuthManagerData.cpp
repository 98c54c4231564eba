// The login module's user data, cloud save, reports and rewards-website link. Until they are built, each
// operation fails clearly and nothing is sent.
#include "core/promises/Error.h"
#include "services/login/PlayfabAuthManager.h"

namespace Corvane::Playfab {
using Core::Promise;
using Core::Ref;

namespace {
Core::Error NotAvailable(const char* what) { return Core::MakeError(std::string(what) + " is not available yet"); }
}  // namespace

Ref<Core::IPromise<>> PlayfabAuthManager::UploadData(const std::string& /*key*/, const std::string& /*data*/) {
  return Promise<>::Rejected(NotAvailable("Backend user data"));
}

Ref<Core::IPromise<std::string>> PlayfabAuthManager::GetData(const std::string& /*key*/) {
  return Promise<std::string>::Rejected(NotAvailable("Backend user data"));
}

Ref<Core::IPromise<std::shared_ptr<void>>> PlayfabAuthManager::DownloadSaveData(const Core::RecordType& /*type*/) {
  return Promise<std::shared_ptr<void>>::Rejected(NotAvailable("The cloud save"));
}

Ref<Core::IPromise<>> PlayfabAuthManager::UploadSaveData(const void* /*data*/, const Core::RecordType& /*type*/) {
  return Promise<>::Rejected(NotAvailable("The cloud save"));
}

Ref<Core::IPromise<std::shared_ptr<void>>> PlayfabAuthManager::GetSaveData(
    std::function<std::shared_ptr<void>()> /*defaultSaveData*/, const Core::RecordType& /*type*/) {
  return Promise<std::shared_ptr<void>>::Rejected(NotAvailable("The cloud save"));
}

void PlayfabAuthManager::OpenWebInterface() {}

void PlayfabAuthManager::AddReportHandlers() {}

void PlayfabAuthManager::BeginInstallReferrerReport() {}
}  // namespace Corvane::Playfab
