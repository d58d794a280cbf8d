// The internal calls of the legacy animation player, its states and clips.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class AnimationState;

// The managed AnimationState of a state (null for none), made once and kept by the state's
// strong handle; a stale handle is replaced.
ScriptingObjectPtr GetAnimationStateWrapper(AnimationState* state);

// Registers every name; installed as the state wrapper getter of the animation events too.
void RegisterAnimationBindings();
