/*
 * Compiles and links a shader pair and keeps the program together with the uniform locations asked
 * for so far. Build replaces the held program only once the new one has linked, so a failed
 * rebuild leaves the old one in use. A GL context must be current for building, for uniform
 * lookups and when a built program is destroyed.
 */
#include "desktop/render/GlProgram.h"

#include <vector>

namespace cubiklo::desktop {

namespace {

// Desktop GL takes the GLES-compatible subset under its own version line.
constexpr std::string_view kHeader =
    "#version 330 core\n"
    "precision highp float;\n"
    "precision highp int;\n";

// The reported length counts the closing zero; at least one zeroed char is kept, so an empty log
// still reads as a valid string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, std::string_view source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  // GL joins the two pieces, which puts the version line first as GLSL demands, so sources must
  // not bring their own. Lengths are passed because a string_view need not end in a zero.
  const char* parts[2] = {kHeader.data(), source.data()};
  const GLint lengths[2] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(source.size())};
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (vs == 0) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fs == 0) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + " link: " + ProgramLog(program);
    glDeleteProgram(program);
    return false;
  }
  if (id_ != 0) glDeleteProgram(id_);
  id_ = program;
  // Locations belong to one linked program, so the old ones could name other uniforms in the new
  // one.
  uniforms_.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  const auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name);
  // A -1 is stored too, so a missing uniform is asked for only once.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace cubiklo::desktop
