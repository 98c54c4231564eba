/*
 * Shows the rating window and turns its events into answers for the callers. Each TryToRateUs call
 * adds a promise to one waiting list, which is settled as a whole by a star press or by the window
 * hiding, whichever comes first. The stored state, loaded at start-up, decides whether the window
 * is shown at all.
 */
#include "services/rateus/RateUsManager.h"

#include "core/app/IApp.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IWindowsManager.h"
#include "ui/messages/PopUpWindow.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Corvane::RateUsManager {
Core::Ref<Core::Promise<>> RateUsManager::GetInitPromise() {
  config = GetModuleConfig<RateUsConfig>();
  LoadState();
  return Module::GetInitPromise();
}

void RateUsManager::LoadState() {
  Core::ISerializator* serializator = App()->Serializator();
  // Without a serializator the state stays at its default, not rated.
  if (serializator == nullptr) return;
  if (!serializator->Exists<RateUsState>()) serializator->Serialize(RateUsState{});
  // Read back from the store also right after creating it, so that the state is always what the store holds.
  if (std::optional<RateUsState> stored = serializator->Deserialize<RateUsState>()) state = *stored;
}

Core::Ref<Core::IPromise<bool>> RateUsManager::TryToRateUs() {
  Core::Ref<Core::Promise<bool>> promise = Core::Promise<bool>::Create();
  if (state.wasGameRated) {
    promise->Resolve(false);
    return promise;
  }
  // Both lookups throw before a promise joins the waiting list, so a failed call leaves nothing
  // behind.
  auto* windows = App() != nullptr ? App()->GetModule<Core::IWindowsManager>() : nullptr;
  if (windows == nullptr) throw std::runtime_error("RateUsManager needs a window manager");
  auto* window = dynamic_cast<RateUsWindow*>(windows->Show<RateUsWindow>());
  if (window == nullptr) throw std::runtime_error("RateUsManager found no RateUsWindow among the window templates");
  // A window shown again keeps its existing subscription; only a different window object needs a
  // new one.
  if (subscribedWindow.Get() != window) {
    subscribedWindow = engine::ObjectRef<RateUsWindow>(window);
    ratedSubscription = window->OnGameRated().SubscribeScoped([this] { OnGameRated(); });
  }
  // Added before the hide callback is attached, so the callback finds it even if it runs at once.
  waiting.push_back(promise);
  // A star press settles the waiting calls before the window hides; a hide without one answers them false.
  window->HidePromise()->Done([this, watch = alive.Watched()] {
    if (watch.IsAlive()) SettleWaiting(false);
  });
  return promise;
}

void RateUsManager::OnGameRated() {
  if (auto* windows = App()->GetModule<Core::IWindowsManager>()) {
    windows->Show<Windows::PopUpWindow, std::string>("#thanks");
  }
  // The state changes before the promises resolve, so a caller that asks again from its callback
  // gets false at once.
  SetGameRated(true);
  SettleWaiting(true);
}

void RateUsManager::SetGameRated(bool value) {
  state.wasGameRated = value;
  if (Core::ISerializator* serializator = App()->Serializator()) serializator->Serialize(state);
}

void RateUsManager::SettleWaiting(bool rated) {
  // The list is emptied before resolving. A callback may therefore call TryToRateUs and add to it
  // without disturbing this loop, and the hide that follows a star press finds no settled promise
  // to resolve twice.
  for (const Core::Ref<Core::Promise<bool>>& promise : std::exchange(waiting, {})) promise->Resolve(rated);
}
}  // namespace Corvane::RateUsManager
