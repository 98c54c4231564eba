#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/events/Event.h"
#include "ui/lists/Element.h"

#include <utility>

namespace Corvane::Utils::UI {
/// A row bound to one value of type `T` that reports taps. `OnClick` follows the engine's event rules; a handler
/// subscribed under a key (its owner's address) is "the same handler" for unsubscribing.
template <class T>
class ElementFor : public Element, public engine::IPointerClickHandler {
 public:
  using ValueType = T;
  using ClickEvent = engine::Event<ElementFor<T>&>;

  /// Raised with the row after `OnClicked`, on every tap while the row is interactable.
  ClickEvent& OnClick() { return onClick; }

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }

  /// The bound value; written only by `SetUp`.
  const T& Value() const { return value; }

  /// Binds the value, then lets the row show it.
  void SetUp(T newValue) {
    value = std::move(newValue);
    OnSetUp(value);
  }

  /// A tap on an interactable row: `OnClicked`, then the `OnClick` handlers. A tap on another row does nothing.
  void OnPointerClick(engine::PointerEventData& /*eventData*/) override {
    if (!interactable) return;
    OnClicked();
    onClick.Raise(*this);
  }

 protected:
  virtual void OnClicked() = 0;
  virtual void OnSetUp(const T& value) = 0;

 private:
  ClickEvent onClick;
  bool interactable = true;
  T value{};
};
}  // namespace Corvane::Utils::UI
