// The engine side of the script call Resources.GetBuiltinResource: one of the engine's built-in
// resources, found by the managed type asked for and its name.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

// An empty path raises System.ArgumentException "Invalid path". The managed type stands for the
// engine class it maps to (script classes for GameBehaviour); the built-in resource of that
// class and name answers with its managed object when that object is of the type or a
// subclass of it, else null (an unknown pair is logged by the built-in resource lookup).
ScriptingObjectPtr GetBuiltinResourceForScript(ScriptingObjectPtr systemType, const core::string& path);
