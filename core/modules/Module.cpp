/*
 * Runs the set-up and initialisation steps of a plain module, reads its class's declared
 * dependencies and filters its log output. SetUp stores the application that GetDependencies later
 * asks for links, and Init creates one promise and subscribes OnInit to it once.
 */
#include "core/modules/Module.h"

#include "core/app/IApp.h"
#include "core/modules/ModuleLink.h"
#include "core/modules/ModuleRegistration.h"
#include "engine/diagnostics/Log.h"

namespace Corvane::Core {
void Module::SetUp(IApp* application) {
  app = application;
  OnSetUp(application);
}

Ref<IPromise<>> Module::Init() {
  if (initPromise) return initPromise;
  initPromise = GetInitPromise();
  // The watch is copied into the callback and read before this is touched, because the pending
  // promise may fire after the module is gone.
  initPromise->Done([watch = alive.Watched(), this] {
    if (watch.IsAlive()) OnInit();
  });
  return initPromise;
}

std::vector<ModuleLink> Module::GetDependencies() {
  std::vector<ModuleLink> links;
  // typeid(*this) yields the most derived class, so a subclass's own declaration is found from
  // this base method.
  for (const std::type_index& type : GetDependenciesForType(typeid(*this))) links.push_back(app->GetModuleLink(type));
  return links;
}

bool Module::Initialized() const { return initPromise && initPromise->CurrentState() == PromiseState::Resolved; }

Ref<Promise<>> Module::GetInitPromise() {
  Ref<Promise<>> promise = Promise<>::Create();
  promise->Resolve();
  return promise;
}

std::vector<std::type_index> Module::GetDependenciesForType(std::type_index moduleType) {
  const ModuleAttributes* attributes = FindModuleAttributes(moduleType);
  return attributes != nullptr ? attributes->dependsOnModules : std::vector<std::type_index>{};
}

std::vector<std::type_index> Module::GetOtherUsedModules(std::type_index moduleType) {
  const ModuleAttributes* attributes = FindModuleAttributes(moduleType);
  return attributes != nullptr ? attributes->usesModule : std::vector<std::type_index>{};
}

// A configuration that loads has the last word: with its enableDebugLog false, nothing is written
// even if EnableDebugLog() returns true. Errors are filtered too.
bool Module::LogsEnabled() const {
  if (configLink.Path != Link::NullPath) {
    if (std::shared_ptr<ModuleConfig> config = configLink.Value()) return config->enableDebugLog;
  }
  return EnableDebugLog();
}

void Module::Log(std::string_view message) const {
  if (LogsEnabled()) engine::Log::Info(message);
}

void Module::LogError(std::string_view message) const {
  if (LogsEnabled()) engine::Log::Error(message);
}

void Module::LogWarning(std::string_view message) const {
  if (LogsEnabled()) engine::Log::Warning(message);
}
}  // namespace Corvane::Core
