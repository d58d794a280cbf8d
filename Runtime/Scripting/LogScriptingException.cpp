#include "Runtime/Scripting/LogScriptingException.h"

#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionRecord extracted;
    ExtractExceptionStringAndStack(exception, extracted);
    LogMessageRecord record;
    record.message = extracted.message.c_str();
    record.strippedStackTrace = extracted.strippedStackTrace.c_str();
    record.stackTrace = extracted.stackTrace.c_str();
    record.errorNumber = extracted.errorNumber;
    record.file = extracted.file.c_str();
    record.line = extracted.line;
    record.mode = kLogModeError | kLogModeScriptingError | kLogModeIsException | kLogModeDontExtractStackTrace;
    record.instanceID = instanceID;
    WriteLogMessage(record);
}
