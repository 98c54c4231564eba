/*
 * Resolves the listed GL functions through the caller's lookup, stopping at the first one that is
 * absent.
 */
#include "engine/render/gl/GlApi.h"

namespace engine {

bool GlApi::Load(void* (*lookup)(const char* name), std::string* missing) {
#define ENGINE_GL_LOAD(Type, Name)                   \
  Name = reinterpret_cast<Type>(lookup("gl" #Name)); \
  if (!Name) {                                       \
    if (missing) *missing = "gl" #Name;              \
    return false;                                    \
  }
  // After a failure, entries ahead of the missing one are already set.
  ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
  return true;
}

}  // namespace engine
