/*
 * Sorts the kit's errors by code into none, one or two log entries; the default branch treats a
 * code without its own case as an error.
 */
#include "Runtime/Physics/ErrorStream.h"

#include "Runtime/Utilities/Logging.h"

void ErrorStream::reportError(physx::PxErrorCode code, const char* message, const char* file, int line)
{
    switch (code)
    {
    case physx::kPxErrorDebugWarning:
    case physx::kPxErrorPerformanceWarning:
        return;
    case physx::kPxErrorDebugInfo:
        LogMessage(message, 0, "", 0, kLogModeLog);
        LogMessage(message, 0, file, line, kLogModeError);
        return;
    default:
        LogMessage(message, 0, file, line, kLogModeError);
        return;
    }
}
