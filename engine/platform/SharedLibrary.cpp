/*
 * Opens a library by name and looks up its functions, keeping the first failure's text.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname, std::string_view what) : soname(soname), what(what) {
  // RTLD_NOW resolves undefined functions here, so a missing one fails the load instead of a later
  // call.
  handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "cannot load " + this->what + ": " + (why ? why : this->soname);
  }
}

void* SharedLibrary::Find(const char* name) {
  if (!handle) return nullptr;
  void* found = dlsym(handle, name);
  if (!found && error.empty()) error = "cannot load " + what + ": " + soname + " has no " + name;
  return found;
}

}  // namespace engine
