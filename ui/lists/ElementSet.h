#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementFor.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Corvane::Utils::UI {
/// A list that lays out one row per value by cloning its template row, and reuses those rows on every later lay-out.
/// After a lay-out of N values, pool row i < N holds value i and is shown, every later pool row and the template are
/// hidden. Rows are appended as the container's last children, so a layout component shows them in value order.
/// Main thread only.
class ElementSet : public engine::Behaviour {
  ENGINE_TYPE(ElementSet)

  /// The values of one lay-out with their types erased: a copy kept by lists that bind rows again later.
  class BoundValues {
   public:
    virtual ~BoundValues() = default;
    virtual std::size_t Count() const = 0;
    /// Binds value `index` to `row` with the lay-out's init method.
    virtual void Init(std::size_t index, Element& row) const = 0;
    /// Binds value `index` to `row` with the row's own `SetUp` (the init method for rows that have none).
    virtual void Rebind(std::size_t index, Element& row) const = 0;
  };

  /// One lay-out with its row class and value type erased.
  class Layout {
   public:
    virtual ~Layout() = default;
    /// The row class's component on `object`, or null.
    virtual Element* RowOf(const engine::GameObject& object) const = 0;
    /// The row class's name without namespace.
    virtual std::string_view RowTypeName() const = 0;
    /// Walks the values once, front to back, binding each to the row `rowFor(index)` returns.
    virtual void ForEach(const std::function<Element&(std::size_t index)>& rowFor) const = 0;
    /// Copies the values.
    virtual std::unique_ptr<BoundValues> Materialize() const = 0;
  };

  /// Lays out one `E` row per value, binding each with `initMethod(value, row)`.
  template <class E, class T, std::ranges::input_range R>
  void SetUp(R&& values, std::function<void(const T&, E&)> initMethod);
  /// Lays out one `E` row per value (E is an `ElementFor<T>`), binding each with the row's `SetUp`.
  template <class E, class T, std::ranges::input_range R>
  void SetUp(R&& values);
  /// The same, then subscribes `onClick` under `handlerKey` on every pool row, shown or hidden, after removing that
  /// key's earlier subscription, so repeated lay-outs with one key leave one subscription per row.
  template <class E, class T, std::ranges::input_range R>
  void SetUp(R&& values, const void* handlerKey, std::function<void(ElementFor<T>&)> onClick);

  /// Hides the template and every pool row (through the row's `Hide`).
  void Clear();

  /// The number of pool rows whose own object is active.
  std::size_t ActiveElementsCount() const;
  /// For each pool row whose own object is active, in pool order, its component of type `T` (null when it has
  /// none). After a plain lay-out, an entry's position is its value's index.
  template <class T>
  std::vector<T*> GetActiveElements() const;
  /// Pool row `index`, shown or hidden, as a `T`, or null when it is not one. `index` must lie inside the pool.
  template <class T>
  T* GetElementAt(std::size_t index) const {
    return dynamic_cast<T*>(elements.at(index).Get());
  }
  std::size_t PoolSize() const { return elements.size(); }

  Element* Template() const { return element.Get(); }
  void SetTemplate(Element* row) { element = row; }

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  /// The lay-out itself; the scrolling list replaces it.
  virtual void LayOut(const Layout& layout);

  /// False, with one error line, when there is no template or the template lacks the row class.
  bool IsElementOfType(const Layout& layout) const;
  /// A clone of the template's object under `parent`; its row component, or null when the clone lacks it.
  Element* CloneTemplate(const Layout& layout, engine::Transform* parent) const;

  engine::ObjectRef<Element> element;
  std::vector<engine::ObjectRef<Element>> elements;

 private:
  template <class E, class T, class R>
  class TypedLayout;
};

template <class E, class T, class R>
class ElementSet::TypedLayout final : public ElementSet::Layout {
 public:
  using InitMethod = std::function<void(const T&, E&)>;

  TypedLayout(R& values, InitMethod initMethod) : values(values), initMethod(std::move(initMethod)) {}

  Element* RowOf(const engine::GameObject& object) const override { return object.GetComponent<E>(); }
  std::string_view RowTypeName() const override { return E::kTypeName; }
  void ForEach(const std::function<Element&(std::size_t)>& rowFor) const override {
    std::size_t index = 0;
    for (auto&& value : values) {
      auto& row = static_cast<E&>(rowFor(index++));
      initMethod(value, row);
    }
  }
  std::unique_ptr<BoundValues> Materialize() const override {
    auto copy = std::make_unique<Copy>(initMethod);
    for (auto&& value : values) copy->values.emplace_back(value);
    return copy;
  }

 private:
  struct Copy final : BoundValues {
    explicit Copy(InitMethod initMethod) : initMethod(std::move(initMethod)) {}
    std::size_t Count() const override { return values.size(); }
    void Init(std::size_t index, Element& row) const override { initMethod(values[index], static_cast<E&>(row)); }
    void Rebind(std::size_t index, Element& row) const override {
      if constexpr (std::is_base_of_v<ElementFor<T>, E>)
        static_cast<E&>(row).SetUp(values[index]);
      else
        Init(index, row);
    }
    InitMethod initMethod;
    std::vector<T> values;
  };

  R& values;
  InitMethod initMethod;
};

template <class E, class T, std::ranges::input_range R>
void ElementSet::SetUp(R&& values, std::function<void(const T&, E&)> initMethod) {
  static_assert(std::is_base_of_v<Element, E>, "rows are Elements");
  TypedLayout<E, T, std::remove_reference_t<R>> layout(values, std::move(initMethod));
  LayOut(layout);
}

template <class E, class T, std::ranges::input_range R>
void ElementSet::SetUp(R&& values) {
  static_assert(std::is_base_of_v<ElementFor<T>, E>, "rows bound by their own SetUp are ElementFor<T>");
  SetUp<E, T>(std::forward<R>(values),
              std::function<void(const T&, E&)>([](const T& value, E& row) { row.SetUp(value); }));
}

template <class E, class T, std::ranges::input_range R>
void ElementSet::SetUp(R&& values, const void* handlerKey, std::function<void(ElementFor<T>&)> onClick) {
  SetUp<E, T>(std::forward<R>(values));
  for (const auto& pooled : elements) {
    auto* row = dynamic_cast<ElementFor<T>*>(pooled.Get());
    if (row == nullptr) continue;
    row->OnClick().Unsubscribe(handlerKey);
    row->OnClick().Subscribe(handlerKey, onClick);
  }
}

template <class T>
std::vector<T*> ElementSet::GetActiveElements() const {
  std::vector<T*> active;
  for (const auto& pooled : elements) {
    const Element* row = pooled.Get();
    if (row == nullptr || !row->GetGameObject()->ActiveSelf()) continue;
    active.push_back(row->GetGameObject()->GetComponent<T>());
  }
  return active;
}
}  // namespace Corvane::Utils::UI
