// Logs a managed exception as the engine does: its message (after an optional prefix) and
// stack traces, as an exception entry against the instance ID of the object concerned.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

// The entry's mode bits: exception, raised by scripting, log.
constexpr uint32_t kScriptingExceptionLogMode = 0x20104;

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID = 0, const char* prefix = nullptr);
