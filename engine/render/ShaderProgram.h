#pragma once
// Building a GL program from vertex and fragment sources, for every renderer of the engine (3D and UI).
// Needs a current GL context; main thread only.
#include <epoxy/gl.h>

#include <string>

namespace Engine::Render {

/// Compiles both stages and links them; the program id, or 0 after one log line naming `label`, the
/// failing stage and the driver's message (nothing is left allocated then).
GLuint BuildShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& label);

} // namespace Engine::Render
