#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/canvas/Button.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

#include <functional>

namespace Corvane::Windows {
/// A button that runs an asynchronous operation: while the operation's promise is pending the loading group shows
/// in place of the main group, the object's `CustomLoopAnimation` (if any) is paused, and further clicks are ignored.
/// An operation that throws counts as settled at once.
class AsyncButton : public engine::Behaviour {
  ENGINE_TYPE(AsyncButton)

 public:
  using Operation = std::function<Core::Ref<Core::IPromise<>>()>;

  /// Binds the click of the object's button.
  void Awake() override;
  /// Shows the idle look; a pending operation stays pending.
  void OnEnable() override;

  /// The operation each click runs.
  void Init(Operation operation) { promise = std::move(operation); }
  /// Runs the operation unless there is none or one is pending.
  void OnClick();

  bool Loading() const { return loading; }

  void SetGroups(engine::GameObject* loadingObject, engine::GameObject* mainObject) {
    loadingGroup = loadingObject;
    mainGroup = mainObject;
  }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void ShowLoading(bool value);
  void Settle();

  engine::ObjectRef<engine::GameObject> loadingGroup;
  engine::ObjectRef<engine::GameObject> mainGroup;
  engine::ObjectRef<engine::Button> button;
  Operation promise;
  bool loading = false;
};
}  // namespace Corvane::Windows
