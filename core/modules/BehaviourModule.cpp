/*
 * Runs the set-up and initialisation steps of a component module. SetUp must come before
 * GetDependencies, which asks the stored application for links, and Init keeps one promise that
 * later calls share.
 */
#include "core/modules/BehaviourModule.h"

#include "core/app/IApp.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Core {
void BehaviourModule::SetUp(IApp* application) {
  app = application;
  OnSetUp(application);
}

Ref<IPromise<>> BehaviourModule::Init() {
  if (initPromise) return initPromise;
  initPromise = GetInitPromise();
  // The promise can outlive the component, so the callback holds an ObjectRef and looks the module
  // up again instead of capturing this.
  initPromise->Done([self = engine::ObjectRef<BehaviourModule>(this)] {
    if (BehaviourModule* module = self.Get()) module->OnInit();
  });
  return initPromise;
}

void BehaviourModule::Unload() { engine::Object::Destroy(GetGameObject()); }

std::vector<ModuleLink> BehaviourModule::GetDependencies() {
  std::vector<ModuleLink> links;
  for (const std::type_index& type : Module::GetDependenciesForType(typeid(*this)))
    links.push_back(app->GetModuleLink(type));
  return links;
}

bool BehaviourModule::Initialized() const {
  return initPromise && initPromise->CurrentState() == PromiseState::Resolved;
}

Ref<Promise<>> BehaviourModule::GetInitPromise() {
  Ref<Promise<>> promise = Promise<>::Create();
  promise->Resolve();
  return promise;
}
}  // namespace Corvane::Core
