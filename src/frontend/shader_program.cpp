/*
 * Compiles two GLSL stages and links them into the program the object owns. Build works on local
 * handles and stores the result only after a successful link, so a failed call leaves the earlier
 * program usable. A current GL context is needed throughout, including in the destructor.
 */
#include "frontend/shader_program.h"

#include <vector>

#include "engine/log.h"

namespace frontend {

namespace {
GLuint Compile(GLenum stage, const char* source, const std::string& name) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // Holds at least one zero byte, so the text is a valid string even when the driver gives no
    // message.
    std::vector<char> text(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, text.data());
    engine::Log::Error("render", "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                     " does not compile: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  // Tested only after both compilations, so one run logs the errors of both stages.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, text.data());
    engine::Log::Error("render", "shader " + name + " does not link: " + text.data());
    glDeleteProgram(p);
    return false;
  }
  // Uniform locations taken from the old program must be looked up again after this.
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

}  // namespace frontend
