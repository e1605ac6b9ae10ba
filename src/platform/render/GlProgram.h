#pragma once
// Compiling GLSL ES programs, for the renderer's own passes.

#include <string>

namespace tv {

// The linked program, or 0 with the compiler's message in error.
unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

} // namespace tv
