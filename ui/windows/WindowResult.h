#pragma once

#include "core/memory/Ref.h"
#include "core/promises/Error.h"
#include "core/promises/Promise.h"

#include <utility>

namespace Corvane::Windows {
/// The answer of a window that hands its opener a promise: settled at most once, and always settled. A promise that
/// is replaced or abandoned while still pending resolves with `R{}` (false, empty text), so no opener waits forever.
template <class R>
class WindowResult {
 public:
  /// The current promise; empty before the first `Renew`.
  Core::Ref<Core::IPromise<R>> Promise() const { return promise; }
  /// The current promise has been settled.
  bool Resolved() const { return resolved; }

  /// Settles a pending promise with `R{}`, then takes a new pending one.
  void Renew() {
    SettleWithDefault();
    promise = Core::Promise<R>::Create();
    resolved = false;
  }

  /// Resolves the current promise once; later calls do nothing.
  void Resolve(R value) {
    if (resolved || !promise) return;
    resolved = true;
    Core::Ref<Core::Promise<R>> settling = promise;
    settling->Resolve(std::move(value));
  }

  /// Rejects the current promise once; later calls do nothing.
  void Reject(Core::Error error) {
    if (resolved || !promise) return;
    resolved = true;
    Core::Ref<Core::Promise<R>> settling = promise;
    settling->Reject(std::move(error));
  }

  /// Resolves a pending promise with `R{}`.
  void SettleWithDefault() { Resolve(R{}); }

 private:
  Core::Ref<Core::Promise<R>> promise;
  bool resolved = false;
};
}  // namespace Corvane::Windows
