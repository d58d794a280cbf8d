// The scripting API's searches of all loaded objects of a managed type.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

enum FindObjectsMode : int32_t
{
    // Assets and scene objects, except those hidden with hide-flag bit 4.
    kFindObjectsIncludingAssets = 0,
    // Scene objects that are active: no persistent objects, no inactive game objects, no
    // components of a missing or inactive game object (scriptable objects stay).
    kFindSceneObjects = 1,
    // Everything of the type.
    kFindAllObjects = 2,
};

// An array of the requested class holding the kept wrappers by instance ID; null after a
// logged error for a type without class or one that stands for no engine class.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int32_t mode);
