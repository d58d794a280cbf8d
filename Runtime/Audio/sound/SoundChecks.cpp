/*
 * Holds the logging halves of the main-thread check and the layer-call check. The inline tests in
 * the header run first, so this code is reached after a wrong-thread call or a failed one.
 */
#include "Runtime/Audio/sound/SoundChecks.h"

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

bool AssertOnMainThread(const char* signature, bool* loggedOnce)
{
    if (Thread::CurrentThreadIsMainThread())
        return true;
#ifdef NDEBUG
    if (*loggedOnce)
        return false;
#endif
    *loggedOnce = true;
    const core::string text = FormatString("Function %s may only be called from main thread!", signature);
    LogMessage(text.c_str(), 0, "Runtime/Audio/sound/SoundChecks.cpp", __LINE__, kLogModeError);
#ifndef NDEBUG
    // True lets the macro carry on with the operation, so native tests get the error line without
    // the trap.
    if (IsRunNativeTests())
        return true;
    __builtin_trap();
#endif
    return false;
}

FMOD::Result LogFailedSoundCall(FMOD::Result result, const char* sourcePath, int line, const char* callText)
{
    const core::string text =
        FormatString("%s(%d) : Error executing %s (%s)", sourcePath, line, callText, FMOD::GetErrorText(result));
    LogMessage(text.c_str(), 0, sourcePath, line, kLogModeError);
    return result;
}
