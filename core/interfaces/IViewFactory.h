#pragma once

#include "core/interfaces/IView.h"
#include "core/modules/IModule.h"

#include <typeindex>
#include <typeinfo>

namespace Corvane::Core {
/// Makes pooled views by type (a module; nothing implements it).
class IViewFactory : public virtual IModule {
 public:
  virtual IView<>* CreateView(std::type_index viewType) = 0;
  /// A new view made like `source`.
  virtual IView<>* CreateView(IView<>* source) = 0;
  virtual IView<>* GetOrCreateView(std::type_index viewType) = 0;
  virtual void ReturnEverythingToPool() = 0;

  template <class T>
  T* CreateView() {
    return dynamic_cast<T*>(CreateView(std::type_index(typeid(T))));
  }
  template <class T>
  T* CreateView(T* source) {
    return dynamic_cast<T*>(CreateView(static_cast<IView<>*>(source)));
  }
  template <class T>
  T* GetOrCreateView() {
    return dynamic_cast<T*>(GetOrCreateView(std::type_index(typeid(T))));
  }
};
}  // namespace Corvane::Core
