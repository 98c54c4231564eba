#pragma once

namespace leaprun_app {

/// Keeps Mesa's software GL driver loaded until the process ends: closing the window would otherwise unload it, and
/// what it keeps at exit could no longer be traced to it by the leak checker of sanitizer builds. Call it before the
/// window opens; without the driver it does nothing.
void KeepGlDriverLoaded();

}  // namespace leaprun_app
