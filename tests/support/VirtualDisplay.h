#pragma once

#include <sys/types.h>
#include <string>

namespace testing_support {

/// An X display for the tests that draw: an Xvfb server this process starts on a display number the server picks
/// itself (so parallel test processes never collide), with DISPLAY pointed at it and SDL told to use X11 with Mesa's
/// software GL. Without Xvfb installed, an existing DISPLAY is used; without either, `Available()` is false and
/// `Reason()` says why. Started once per process, stopped at exit.
class VirtualDisplay {
 public:
  static VirtualDisplay& Shared();
  ~VirtualDisplay();

  bool Available() const { return available_; }
  const std::string& Reason() const { return reason_; }
  /// ":N".
  const std::string& Name() const { return name_; }

 private:
  VirtualDisplay();
  bool StartXvfb();

  bool available_ = false;
  std::string reason_;
  std::string name_;
  pid_t server_ = -1;
};

}  // namespace testing_support
