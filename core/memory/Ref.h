#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Corvane::Core {
/// A strong, shared handle to an object that counts its own references (it has `AddRef()` and `Release()`).
/// The object decides what its last release means; pooled objects go back to their pool.
/// Copying a handle is one atomic increment; the handle itself is not thread-safe, the count is.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): an empty handle reads like null

  /// Takes a share of `object` (which may be null).
  explicit Ref(T* object) : pointer(object) {
    if (pointer != nullptr) pointer->AddRef();
  }

  Ref(const Ref& other) : Ref(other.pointer) {}
  Ref(Ref&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get()))  // NOLINT(google-explicit-constructor)
  {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept
      : pointer(static_cast<T*>(other.Detach()))  // NOLINT(google-explicit-constructor)
  {}

  ~Ref() { Reset(); }

  Ref& operator=(const Ref& other) {
    Ref(other).Swap(*this);
    return *this;
  }

  Ref& operator=(Ref&& other) noexcept {
    Ref(std::move(other)).Swap(*this);
    return *this;
  }

  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  /// Drops this handle's share; the handle is empty afterwards.
  void Reset() {
    if (T* old = std::exchange(pointer, nullptr)) old->Release();
  }

  void Swap(Ref& other) noexcept { std::swap(pointer, other.pointer); }

  /// Gives up the share without releasing it; the caller owns that share from now on.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(pointer, nullptr); }

  T* Get() const { return pointer; }
  T* operator->() const { return pointer; }
  T& operator*() const { return *pointer; }
  explicit operator bool() const { return pointer != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.pointer == b.pointer; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.pointer == nullptr; }

 private:
  T* pointer = nullptr;
};
}  // namespace Corvane::Core
