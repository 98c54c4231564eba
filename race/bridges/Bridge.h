#pragma once

/// The one installed implementation of a bridge interface that the race calls (the screens, the analytics and
/// advert bridges, the store, the rewards SDK). The implementer installs itself when it is created and uninstalls when
/// it goes; callers check for null, so a race runs without any screen.
template <class Interface>
class Bridge {
 public:
  static Interface* Get() { return current_; }
  static void Install(Interface* implementation) { current_ = implementation; }
  /// Uninstalls `implementation` only if it is the one installed.
  static void Uninstall(Interface* implementation) {
    if (current_ == implementation) current_ = nullptr;
  }

 private:
  static inline Interface* current_ = nullptr;
};

/// Installs an implementation for its own lifetime (tests, scoped fakes).
template <class Interface>
class ScopedBridge {
 public:
  explicit ScopedBridge(Interface* implementation) : implementation_(implementation) {
    Bridge<Interface>::Install(implementation);
  }
  ~ScopedBridge() { Bridge<Interface>::Uninstall(implementation_); }
  ScopedBridge(const ScopedBridge&) = delete;
  ScopedBridge& operator=(const ScopedBridge&) = delete;

 private:
  Interface* implementation_;
};
