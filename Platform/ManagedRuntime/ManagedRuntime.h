// Start and stop of the managed runtime, and the settings the scripting facade hands it.
#pragma once

#include "Runtime/Utilities/EngineString.h"

namespace Managed
{
class Domain;

// Creates the root domain and attaches the calling (main) thread. Internal calls are
// registered before this by the facade.
Domain& InitializeRuntime();
// Detaches the main thread and collects what nothing holds any more.
void ShutdownRuntime();
bool IsRuntimeInitialized();

void SetUnhandledExceptionPolicy(int32_t policy);
int32_t GetUnhandledExceptionPolicy();
void SetRuntimeArguments(int32_t argumentCount, const char* const* arguments);
void SetRuntimeFolders(const core::string& configurationFolder, const core::string& dataFolder);
const core::string& GetRuntimeConfigurationFolder();
const core::string& GetRuntimeDataFolder();
}
