/*
 * Turns a pair of GLSL strings into a linked GL program. CompileStage runs once per stage, and
 * linking starts only when both runs gave an id. Zero can carry failure from one function to the
 * other because GL never uses it to name a real object.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine::Render {
namespace {

GLuint CompileStage(GLenum type, const std::string& source, const std::string& label) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length is 0 when the driver has no message, so the buffer keeps at least
        // one byte.
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("shader {} ({}): {}", label, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint BuildShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& label) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, vertexSource, label);
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, label);
    // Checked after both compiles, so one build logs the errors of both stages.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(program, len, nullptr, log.data());
        Log::Error("shader {}: link failed: {}", label, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace Engine::Render
