// The internal calls the script host itself serves (the managed engine-object reference's
// instance-ID offset); registered by InitializeScriptingRuntime with all others.
#pragma once

void RegisterScriptingHostInternalCalls();
