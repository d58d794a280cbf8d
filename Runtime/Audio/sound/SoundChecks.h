// What every sound-handle and channel operation shares: the main-thread check named by the
// operation's signature text, and the error line of a failed sound-layer call.
#pragma once

#include "Platform/FMOD/FMODResult.h"
#include "Runtime/Threads/Thread.h"

// True on the main thread. Elsewhere it logs "Function %s may only be called from main thread!";
// a debug build then stops at a trap (unless started with -runNativeTests), a release build
// logs that once per operation and the caller refuses the call.
bool AssertOnMainThread(const char* signature, bool* loggedOnce);

// Begins an operation: off the main thread the operation answers `refusal`.
#define SOUND_MAIN_THREAD_ONLY(signature, ...)                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        static bool soundMainThreadLogged = false;                                                                     \
        if (!Thread::CurrentThreadIsMainThread() && !AssertOnMainThread(signature, &soundMainThreadLogged))                                                   \
            return __VA_ARGS__;                                                                                        \
    } while (0)

// "%s(%d) : Error executing %s (%s)" for a failed call; success logs nothing. Answers `result`.
// Asked after every layer call: success is told apart inline, only a failure is formatted.
FMOD::Result LogFailedSoundCall(FMOD::Result result, const char* sourcePath, int line, const char* callText);
inline FMOD::Result ReportSoundCall(FMOD::Result result, const char* sourcePath, int line, const char* callText)
{
    return result == FMOD::kResultOK ? result : LogFailedSoundCall(result, sourcePath, line, callText);
}
#define SOUND_CHECKED(sourcePath, call) ReportSoundCall((call), (sourcePath), __LINE__, #call)

// As ReportSoundCall for a call on a voice. A voice the layer already ended answers "invalid
// handle" until its end callback is delivered at the next update, and the output thread may end it
// between any two calls of a frame: that is the voice's normal end, which callers learn from
// isPlaying, not a failure to print.
inline FMOD::Result ReportChannelCall(FMOD::Result result, const char* sourcePath, int line, const char* callText)
{
    return result == FMOD::kErrInvalidHandle ? result : ReportSoundCall(result, sourcePath, line, callText);
}
