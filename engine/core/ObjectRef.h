#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

/// A weak handle to an engine object: reads null once the object has been destroyed. Code that may outlive an
/// object (routines, subscriptions, delayed calls, other objects) keeps one of these, never a raw pointer.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null handle reads like null
  ObjectRef(T* object)          // NOLINT(google-explicit-constructor): handles are taken from pointers everywhere
      : object_(object), liveness_(object ? object->Liveness() : nullptr) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other)  // NOLINT(google-explicit-constructor)
      : ObjectRef(static_cast<T*>(other.Get())) {}

  /// The object, or null once it has been destroyed.
  T* Get() const { return liveness_ && liveness_->alive ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    object_ = nullptr;
    liveness_.reset();
  }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
  friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const ObjectRef& a, const T* b) { return a.Get() == b; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<const detail::Liveness> liveness_;
};

}  // namespace engine
