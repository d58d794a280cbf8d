// The shell's rendering-API choice from the command line: -graphics-api gles3|gles2|metal|null
// (any letter case), given as the shell's API code (3, 2, 4, 0).
#pragma once

#include <cstdint>

// Used without the option: OpenGL ES 3. An explicit choice is passed on as asked.
constexpr int32_t kShellDefaultGraphicsAPI = 3;

// The API code for a name, or -1 for an unknown one.
int32_t ShellGraphicsAPIFromName(const char* name);
// Reads the option; false (logged with the accepted names) for an unknown or missing value.
bool ParseShellGraphicsAPIOption(int32_t& apiCode);
