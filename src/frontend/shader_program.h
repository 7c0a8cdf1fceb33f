#pragma once
// A linked GLSL program; compile and link errors go to the log with the driver's message.
#include <string>

#include "frontend/gl.h"

namespace frontend {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False (and an error naming `name`) when a stage does not compile or the program does not link.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace frontend
