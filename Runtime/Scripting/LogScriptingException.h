// Logs a managed exception as the engine does: its message and stack traces, as an error
// raised by scripting.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID = 0);
