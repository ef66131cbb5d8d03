/*
 * Defines one null function pointer per listed entry point and fills them in list order, stopping
 * at the first that is missing.
 */
#include "platform/render/gl/gl_api.h"

#include <string>

namespace zv::gl {

#define ZV_GL_DEFINE(type, name) type name = nullptr;
ZV_GL_FUNCTIONS(ZV_GL_DEFINE)
#undef ZV_GL_DEFINE

const char* Load(ProcAddressFn get_proc) {
#define ZV_GL_LOAD(type, name)                         \
  name = reinterpret_cast<type>(get_proc("gl" #name)); \
  if (!name) return "gl" #name;
  ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
  return nullptr;
}

}  // namespace zv::gl
