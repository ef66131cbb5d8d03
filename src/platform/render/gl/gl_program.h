// Compiling and linking GLSL programs. Sources are written once for both desktop GL 3.3
// core and OpenGL ES 3.0: the version line is prepended here.
#pragma once

#include <string>

#include "platform/engine/log.h"
#include "platform/render/gl/gl_api.h"

namespace zv::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // `defines` (lines of `#define NAME VALUE`) go between the version line and both bodies.
  bool Build(Log& log, const char* name, const char* vertex_body, const char* fragment_body,
             const std::string& defines = {});
  void Use() const { UseProgram(id_); }
  GLint Uniform(const char* name) const { return GetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace zv::gl
