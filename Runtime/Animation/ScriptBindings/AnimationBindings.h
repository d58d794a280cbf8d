// The internal calls of the legacy animation player, its states and clips, and the
// Animator's.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class AnimationState;

// The managed AnimationState of a state (null for none), made once and kept by the state's
// strong handle; a stale handle is replaced.
ScriptingObjectPtr GetAnimationStateWrapper(AnimationState* state);

// The legacy player's calls, one function per managed class; the state's also installs the
// state wrapper getter of the animation events.
void RegisterAnimationBindings();
void RegisterAnimationClipBindings();
void RegisterAnimationStateBindings();
// VornaEngine.Animator's seven calls.
void RegisterAnimatorBindings();
