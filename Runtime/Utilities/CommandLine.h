// The process command line: stored once at start-up, then queried by any module.
#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

// Stores the arguments and reads the engine-wide options ("batchmode", "automated",
// "runNativeTests", "stackTraceLogType").
void ParseCommandLine(int argc, const char* const* argv);

// True when an argument equals "-" + name, ignoring ASCII letter case.
bool HasCommandLineArgument(const char* name);
// The values of an option: the arguments after its first occurrence up to the next
// argument that starts with '-' and has more characters.
std::vector<core::string> GetCommandLineArgumentValues(const char* name);
// The first value, or an empty text.
core::string GetCommandLineArgumentValue(const char* name);

bool IsBatchMode();
bool IsAutomated();
bool IsInteractive();
bool IsRunNativeTests();

int GetCommandLineArgc();
const char* const* GetCommandLineArgv();
