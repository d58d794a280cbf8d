// Binding a managed wrapper to an engine object, under one lock so that racing threads
// end with a single wrapper.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

// Returns the wrapper already bound to native, else binds wrapper (writes its cached
// native pointer and stores it in the object) and returns it.
ScriptingObjectPtr GetOrCreateScriptingWrapperLocked(Object& native, ScriptingObjectPtr wrapper);
// Hands the object model the facade's GC-handle and cached-pointer functions.
void InstallScriptingWrapperCallbacks();
void UninstallScriptingWrapperCallbacks();
