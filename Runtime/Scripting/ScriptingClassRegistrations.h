// Records the engine classes of the scripting module with the class registry.
#pragma once

void InvokeScriptingClassRegistrations();
