#pragma once
// A linked GLSL program made from a vertex and a fragment shader.
#include <epoxy/gl.h>

#include <string>

namespace mr {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and leaves the compiler's message in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace mr
