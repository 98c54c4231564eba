#pragma once

#include "core/pooling/IPooled.h"

namespace engine {
class GameObject;
}

namespace Corvane::Core {
/// A pooled view driven by its owner; `IView<T>` also binds to a controller of type T.
template <class T = void>
class IView;

template <>
class IView<void> : public virtual Pooling::IPooled {
 public:
  /// Advances the view by the frame time, in seconds.
  virtual void Process(float deltaTime) = 0;
  /// The view's scene object.
  virtual engine::GameObject* GetRoot() = 0;
};

template <class T>
class IView : public virtual IView<void> {
 public:
  /// Binds the view to its controller.
  virtual void Init(T controller) = 0;
};
}  // namespace Corvane::Core
