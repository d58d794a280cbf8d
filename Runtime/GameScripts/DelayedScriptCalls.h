// Scripts' delayed calls of their own parameterless methods by name (Invoke,
// InvokeRepeating): each request is a delayed call keyed by the behaviour's instance ID, so
// it vanishes with the behaviour, holding a private copy of the name.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class GameBehaviour;

// A repeat rate of 0 (once) or above 0.00001.
bool IsValidInvokeRepeatRate(float repeatRate);
// Queues the request; a refused rate raises the managed "VornaException" (for internal calls).
void InvokeDelayed(GameBehaviour& behaviour, const char* name, float time, float repeatRate);
// Removes every request of the behaviour with that name (exact bytes); without a name, all.
void CancelInvoke(GameBehaviour& behaviour, const char* name = nullptr);
bool IsInvoking(GameBehaviour& behaviour, const char* name = nullptr);
