// The process-wide set of engine callback arrays.
#pragma once

#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/Logging.h"

struct EngineCallbackRegistry
{
    // Every log message, before the console: (message, stripped stack trace, type,
    // whether the calling thread is the main thread).
    CallbackArray<const char*, const char*, LogType, bool> logMessage;
};

EngineCallbackRegistry& GetEngineCallbackRegistry();
