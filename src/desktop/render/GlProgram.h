#pragma once
// A linked vertex + fragment shader program. Sources are written for GLSL ES 3.00 and
// GLSL 3.30 alike; the version line is added here, so the same text runs on both.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace cubiklo::desktop {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's log, prefixed with `name`.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
  void Use() const { glUseProgram(id_); }
  // -1 for a uniform the program does not have (the driver may drop unused ones).
  [[nodiscard]] GLint Uniform(const char* name);
  [[nodiscard]] GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace cubiklo::desktop
