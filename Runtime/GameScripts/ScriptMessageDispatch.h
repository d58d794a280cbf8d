// Messages into behaviour scripts: the engine's built-in messages (through the message
// registry's handler for script components) and messages sent by name from scripts.
//
// Sending by name reaches any instance method of that name, public or not. The name must be
// one written in code (a script's own SendMessage("OnHit")); never pass names taken from
// outside input (network data, files, user text), which would let that input call any
// method of any script on the object.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class GameObject;
class Object;
struct MessageData;

// The message registry's handler and can-handle test of script components.
void HandleScriptMessage(Object& receiver, int32_t messageIndex, MessageData& data);
bool CanHandleScriptMessage(Object& receiver, int32_t messageIndex);

// True when at least one method was called. Nothing happens on an inactive game object.
bool SendMessageToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
// The game object, then every descendant, depth first.
bool BroadcastToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
// The game object, then each ancestor, nearest first.
bool SendUpwardsToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
