/*
 * Compiles a vertex and a fragment shader from joined source parts and links them into one
 * program. Failures are logged with the driver's text under the caller's name and reported as
 * false; the program object is deleted with its owner.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace zv::gl {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";  // WebGL 2
#else
constexpr const char* kVersion = "#version 330 core\nprecision highp float;\n";
#endif

GLuint Compile(Log& log, const char* name, GLenum kind, const char* body,
               const std::string& defines) {
  GLuint s = CreateShader(kind);
  // GLSL wants the version line before anything but blanks and comments, so the defines come
  // second.
  const char* parts[3] = {kVersion, defines.c_str(), body};
  ShaderSource(s, 3, parts, nullptr);
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so an empty log still gives a valid buffer.
    std::string text(static_cast<size_t>(std::max(len, 1)), '\0');
    GetShaderInfoLog(s, len, nullptr, text.data());
    log.Error(std::string("shader ") + name + ": " + text);
    DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  // DeleteProgram is still null if the entry points were never loaded.
  if (id_ && DeleteProgram) DeleteProgram(id_);
}

bool Program::Build(Log& log, const char* name, const char* vertex_body, const char* fragment_body,
                    const std::string& defines) {
  GLuint vs = Compile(log, name, GL_VERTEX_SHADER, vertex_body, defines);
  GLuint fs = Compile(log, name, GL_FRAGMENT_SHADER, fragment_body, defines);
  if (!vs || !fs) return false;
  id_ = CreateProgram();
  AttachShader(id_, vs);
  AttachShader(id_, fs);
  LinkProgram(id_);
  // Only flagged while attached; they go when the program is deleted.
  DeleteShader(vs);
  DeleteShader(fs);
  GLint ok = 0;
  GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    GetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::string text(static_cast<size_t>(std::max(len, 1)), '\0');
    GetProgramInfoLog(id_, len, nullptr, text.data());
    log.Error(std::string("program ") + name + ": " + text);
    return false;
  }
  return true;
}

}  // namespace zv::gl
