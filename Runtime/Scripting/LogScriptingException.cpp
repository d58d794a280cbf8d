/*
 * Turns a managed exception into one log record: the texts are extracted into a local, the prefix
 * is joined on, and the record borrows those texts for the write.
 */
#include "Runtime/Scripting/LogScriptingException.h"

#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

// The header spells the mode as a number; this stops the build if the logging flags ever drift
// from it.
static_assert(kScriptingExceptionLogMode == (kLogModeIsException | kLogModeScriptingError | kLogModeLog));

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionRecord extracted;
    ExtractExceptionStringAndStack(exception, extracted);
    if (prefix != nullptr)
        extracted.message = prefix + extracted.message;
    LogMessageRecord record;
    // The record holds bare pointers into the extracted strings, so those must stay unchanged and
    // alive until the write returns; the prefix is therefore added before this point.
    record.message = extracted.message.c_str();
    record.strippedStackTrace = extracted.strippedStackTrace.c_str();
    record.stackTrace = extracted.stackTrace.c_str();
    record.errorNumber = extracted.errorNumber;
    record.file = extracted.file.c_str();
    record.line = extracted.line;
    record.mode = kScriptingExceptionLogMode;
    record.instanceID = instanceID;
    WriteLogMessage(record);
}
