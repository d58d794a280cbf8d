// The fixed table of script message names the method cache resolves for every script class:
// 22 slots of the engine's own, 7 that modules fill in (the animation module's state-machine
// messages), each optionally with a checker of the method's signature.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

enum ScriptMessageSlot : int32_t
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptInternalAwake = 4,
    // Only kept when it does not return an enumerator.
    kScriptStartPlain = 5,
    kScriptMainPlain = 6,
    kScriptOnRenderObject = 7,
    kScriptOnEnable = 8,
    kScriptOnDisable = 9,
    kScriptOnDisableInternal = 10,
    // Kept whatever it returns: the form the engine calls.
    kScriptStart = 11,
    kScriptMain = 12,
    kScriptOnRenderImage = 13,
    kScriptOnDrawGizmos = 14,
    kScriptOnGUI = 15,
    kScriptOnValidate = 16,
    kScriptOnSerializeNetworkView = 17,
    kScriptOnNetworkInstantiate = 18,
    kScriptOnDestroy = 19,
    kScriptOnAudioFilterRead = 20,
    kScriptOnDidApplyAnimationProperties = 21,
    kScriptFirstModuleSlot = 22,
    kScriptMessageSlotCount = 29,
};

// Returns the method when it fits, else reports and returns null.
using ScriptMessageChecker = ScriptingMethodPtr (*)(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t behaviourInstanceID);

struct ScriptMessageSlotEntry
{
    const char* name;
    ScriptMessageChecker checker;
};

const ScriptMessageSlotEntry& GetScriptMessageSlot(int32_t slot);
// For the module slots (22-28); the name must outlive the process's script caches.
void RegisterScriptMessageChecker(int32_t slot, ScriptMessageChecker checker, const char* name);

// The method must have exactly count parameters, each the core Object or a class the
// expected class (named expectedNames[i], resolved as expected[i]) derives from; a misfit is
// reported as a script error against the behaviour and gives null.
ScriptingMethodPtr CheckMethodParameterTypes(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                             const char* const* expectedNames, int32_t count, int32_t behaviourInstanceID);

// Script errors of the method cache: mode 2052, against the behaviour, identified by the
// script manager.
void LogScriptCacheError(const char* message, int32_t behaviourInstanceID);
