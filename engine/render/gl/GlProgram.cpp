/*
 * Turns a pair of GLSL sources into a linked program, or into an error text that names the stage
 * that failed. Build compiles the vertex stage, then the fragment stage, then links, and releases
 * what it made so far when a step fails. Uniform locations are asked from GL once and then kept
 * with the program.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Returns 0 on failure, a name GL does not give to a shader, so the caller can test the result
// directly.
GLuint Compile(const GlApi& gl, GLenum stage, const char* source, std::string* error) {
  const GLuint shader = gl.CreateShader(stage);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte is kept, so an empty log still reads as a valid C string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  gl.GetShaderInfoLog(shader, length, nullptr, log.data());
  if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
                                            std::string* error) {
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return nullptr;
  const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    // The vertex shader has compiled by now and belongs to nobody else, so it would leak here.
    gl.DeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  // GL keeps an attached shader alive until its program is deleted, so the names can be given up
  // now whether or not linking worked.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    gl.GetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    gl.DeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<GlProgram>(new GlProgram(gl, program));
}

GlProgram::~GlProgram() { gl_.DeleteProgram(id_); }

GLint GlProgram::Uniform(const char* name) const {
  if (const auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
  const GLint location = gl_.GetUniformLocation(id_, name);
  // A location of -1 is stored as well, so an absent uniform is not looked up again.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
