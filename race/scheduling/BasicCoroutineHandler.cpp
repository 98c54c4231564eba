/*
 * Turns callbacks into routines run by this component. The one-off waits share WaitThen, which
 * awaits a single engine wait object; the polling calls wrap their callback in a test and share
 * UpdateWhile, which loops frame by frame until that test returns false.
 */
#include "race/scheduling/BasicCoroutineHandler.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"

void BasicCoroutineHandler::Awake() {
  // A duplicate destroys its whole game object and returns before touching instance_, so the first
  // handler stays in use.
  if (instance_ && instance_.Get() != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
}

// Both parameters are taken by value, because the routine outlives the call that made it and needs
// its own copies.
template <class Wait>
engine::Routine BasicCoroutineHandler::WaitThen(Wait wait, std::function<void()> callback) {
  co_await wait;
  if (callback) callback();
}

void BasicCoroutineHandler::WaitForSeconds(float time, std::function<void()> callback) {
  StartCoroutine(WaitThen(engine::WaitForSeconds{time}, std::move(callback)));
}

void BasicCoroutineHandler::WaitForEndOfFrame(std::function<void()> callback) {
  StartCoroutine(WaitThen(engine::WaitForEndOfFrame{}, std::move(callback)));
}

void BasicCoroutineHandler::WaitForFixedUpdate(std::function<void()> callback) {
  StartCoroutine(WaitThen(engine::WaitForFixedUpdate{}, std::move(callback)));
}

void BasicCoroutineHandler::WaitUntil(CustomWaitDelegate callback, std::function<void()> onCompletedCallback) {
  if (!callback) {
    engine::Log::Error("WaitUntil needs a test to poll");
    return;
  }
  StartCoroutine(UpdateWhile([test = std::move(callback)](float) { return test(); }, std::move(onCompletedCallback)));
}

void BasicCoroutineHandler::UpdateForSeconds(float sec, std::function<void(float)> callback,
                                             std::function<void()> onCompletedCallback) {
  if (!callback) {
    engine::Log::Error("UpdateForSeconds needs a per-frame callback");
    return;
  }
  // With sec = 1 and frames of 0.4 s the callback gets 0.4, 0.8 and then 1 for an elapsed 1.2;
  // that last step returns false and ends the run. A sec of 0 still gives one call, with 0.
  auto step = [sec, update = std::move(callback)](float elapsed) {
    update(engine::Mathf::Clamp(elapsed, 0.0f, sec));
    return sec > elapsed;
  };
  StartCoroutine(UpdateWhile(std::move(step), std::move(onCompletedCallback)));
}

engine::Routine BasicCoroutineHandler::UpdateWhile(CustomUpdateDelegate callback,
                                                   std::function<void()> onCompletedCallback) {
  float elapsed = 0.0f;
  co_await engine::NextFrame{};
  while (true) {
    elapsed += engine::Time::DeltaTime();
    if (!callback(elapsed)) break;
    co_await engine::NextFrame{};
  }
  if (onCompletedCallback) onCompletedCallback();
}
