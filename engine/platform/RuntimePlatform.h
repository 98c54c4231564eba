#pragma once

namespace engine {
/// The kind of device the program runs on; code with store- or OS-specific paths branches on it.
enum class RuntimePlatform {
  LinuxPlayer,
  WindowsPlayer,
  OSXPlayer,
  Android,
  IPhonePlayer,
};
}  // namespace engine
