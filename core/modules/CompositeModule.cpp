/*
 * Gathers child modules when set up, then initialises them as a chain in which each child's
 * settled promise starts the next. SetUp has to run before Init, or the list is empty and the
 * promise resolves at once.
 */
#include "core/modules/CompositeModule.h"

#include "engine/core/GameObject.h"

namespace Corvane::Core {
void CompositeModule::OnSetUp(IApp* app) {
  const IModule* self = this;
  subModules.clear();
  for (IModule* module : GetGameObject()->GetComponentsInChildren<IModule>(false)) {
    // The search includes this object's own components, so without this test the composite would
    // set itself up again without end.
    if (module == self) continue;
    subModules.push_back(
        SubModule{engine::ObjectRef<engine::Component>(dynamic_cast<engine::Component*>(module)), module});
  }
  for (const SubModule& child : subModules) child.module->SetUp(app);
}

Ref<Promise<>> CompositeModule::GetInitPromise() {
  Ref<Promise<>> done = Promise<>::Create();
  InitFrom(0, done);
  return done;
}

// With three children and the second destroyed, the index goes 0, then 2, then 3, where done
// resolves.
void CompositeModule::InitFrom(std::size_t index, const Ref<Promise<>>& done) {
  // A child destroyed meanwhile is passed over like one that failed.
  while (index < subModules.size() && !subModules[index].component) ++index;
  if (index >= subModules.size()) {
    done->Resolve();
    return;
  }
  IModule* child = subModules[index].module;
  Ref<IPromise<>> childInit = child->Init();
  engine::ObjectRef<CompositeModule> self(this);
  childInit->Done([self, child, index, done] {
    if (CompositeModule* composite = self.Get()) {
      composite->OnSubModuleInitialized(child);
      composite->InitFrom(index + 1, done);
    }
  });
  childInit->Catch([self, index, done](const Error&) {
    if (CompositeModule* composite = self.Get()) composite->InitFrom(index + 1, done);
  });
}
}  // namespace Corvane::Core
