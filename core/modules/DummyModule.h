#pragma once

#include "core/modules/IModule.h"
#include "core/promises/Promise.h"

namespace Corvane::Core {
/// A stand-in for an interface whose real module is missing: it does nothing, and its Init says so.
class DummyModule : public virtual IModule {
 public:
  /// Logs the warning "Module <class> not implemented!" and returns a resolved promise.
  Ref<IPromise<>> Init() override;
  /// A resolved promise, without the warning.
  virtual Ref<IPromise<>> InitModule();
  void Unload() override {}
  std::vector<ModuleLink> GetDependencies() override;
  void SetUp(IApp* /*app*/) override {}
};
}  // namespace Corvane::Core
