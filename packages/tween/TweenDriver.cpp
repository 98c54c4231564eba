/*
 * Keeps the list of tweens and advances them from an engine frame hook. Instance makes the driver
 * on demand, Awake installs the hook, and OnDestroy removes it and drops the list. Killed and
 * nested tweens are skipped during the walk and erased after it, so indices hold while callbacks
 * run.
 */
#include "packages/tween/TweenDriver.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "packages/tween/TweenState.h"

namespace packages::tween {

namespace {
engine::ObjectRef<TweenDriver> current;
}

TweenDriver& TweenDriver::Instance() {
  if (TweenDriver* driver = current.Get()) return *driver;
  engine::GameObject* holder = engine::GameObject::Create("[Tweens]");
  engine::Object::DontDestroyOnLoad(holder);
  TweenDriver* driver = holder->AddComponent<TweenDriver>();
  current = driver;
  return *driver;
}

void TweenDriver::Awake() {
  if (hooked_) return;
  hook_ = engine::Engine::Current().AddFrameHook(engine::FramePhase::Animation, [this] { UpdateTweens(); });
  hooked_ = true;
}

void TweenDriver::OnDestroy() {
  // The hook's lambda captures this driver, so the hook must go before the driver does.
  if (hooked_) engine::Engine::Current().RemoveFrameHook(hook_);
  hooked_ = false;
  tweens_.clear();
}

void TweenDriver::Add(std::shared_ptr<detail::TweenState> tween) { tweens_.push_back(std::move(tween)); }

std::vector<std::shared_ptr<detail::TweenState>> TweenDriver::ActiveTweens() const {
  std::vector<std::shared_ptr<detail::TweenState>> active;
  for (const auto& tween : tweens_) {
    if (!tween->killed && !tween->nested) active.push_back(tween);
  }
  return active;
}

void TweenDriver::UpdateTweens() {
  const engine::Clock& clock = engine::Engine::Current().GetClock();
  // Tweens made by callbacks during this walk wait for the next frame.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copy keeps the tween alive and reachable when a callback adds tweens and the vector
    // reallocates.
    std::shared_ptr<detail::TweenState> tween = tweens_[i];
    if (tween->killed || tween->nested) continue;
    tween->Advance(tween->unscaled ? clock.unscaledDeltaTicks : clock.deltaTicks);
  }
  // A nested tween lives on in its sequence's entry after it leaves this list.
  std::erase_if(tweens_,
                [](const std::shared_ptr<detail::TweenState>& tween) { return tween->killed || tween->nested; });
}

}  // namespace packages::tween
