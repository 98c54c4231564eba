#include "LeakSuppressions.h"

#include <dlfcn.h>

#include <initializer_list>

// Memory that the message-bus library SDL opens keeps until the process ends and never frees. The leak checker of
// sanitizer builds reads this pattern (a library name), so it reports only this program's own leaks.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace leaprun_app {

void KeepGlDriverLoaded() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
  }
}

}  // namespace leaprun_app
