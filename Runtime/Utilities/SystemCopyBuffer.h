// The in-process copy buffer of the immediate-mode GUI's copy and paste. It is never connected
// to the system clipboard: what scripts copy stays inside the program.
#pragma once

#include "Runtime/Utilities/EngineString.h"

core::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const core::string& text);
