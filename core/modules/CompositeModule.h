#pragma once

#include "core/modules/BehaviourModule.h"
#include "engine/core/ObjectRef.h"

#include <cstddef>
#include <vector>

namespace Corvane::Core {
/// A component module made of the module components on its own object and its active descendants. Setting it
/// up sets the children up (they are not registered with the application, and their own dependencies are not
/// consulted); its initialisation initialises them strictly one after another, in hierarchy order, skips a child
/// that fails, and resolves once every child has settled.
class CompositeModule : public BehaviourModule {
 public:
  /// The children that are a `T`, in order.
  template <class T>
  std::vector<T*> GetSubmodules() const {
    std::vector<T*> found;
    for (const SubModule& child : subModules) {
      if (!child.component) continue;
      if (T* typed = dynamic_cast<T*>(child.module)) found.push_back(typed);
    }
    return found;
  }

  /// The first child that is a `T`, or null.
  template <class T>
  T* GetSubmodule() const {
    for (const SubModule& child : subModules) {
      if (!child.component) continue;
      if (T* typed = dynamic_cast<T*>(child.module)) return typed;
    }
    return nullptr;
  }

 protected:
  void OnSetUp(IApp* app) override;
  Ref<Promise<>> GetInitPromise() override;
  /// Called after each child's initialisation resolves (not for a child that fails).
  virtual void OnSubModuleInitialized(IModule* /*subModule*/) {}

 private:
  struct SubModule {
    engine::ObjectRef<engine::Component> component;
    IModule* module = nullptr;
  };

  void InitFrom(std::size_t index, const Ref<Promise<>>& done);

  std::vector<SubModule> subModules;
};
}  // namespace Corvane::Core
