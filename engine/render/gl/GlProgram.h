#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

/// A linked GLSL program and the locations of its uniforms, looked up once by name.
class GlProgram {
 public:
  /// Compiles and links; null with the compiler's log in `error` when either stage fails.
  static std::unique_ptr<GlProgram> Build(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
                                          std::string* error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { gl_.UseProgram(id_); }
  /// -1 for a uniform the program does not have (GL ignores writes to -1).
  GLint Uniform(const char* name) const;

 private:
  GlProgram(const GlApi& gl, GLuint id) : gl_(gl), id_(id) {}

  const GlApi& gl_;
  GLuint id_;
  mutable std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace engine
