// The managed classes of the engine assembly the animation code creates values of: one
// record per process, filled on first use and again after every scripting domain creation,
// freed before a domain is torn down. A class that is not found stays null.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct AnimationBindingsClassCache
{
    ScriptingClassPtr animationEvent = nullptr;
    ScriptingClassPtr animationState = nullptr;
    ScriptingClassPtr animator = nullptr;
    ScriptingClassPtr animatorClipInfo = nullptr;
    ScriptingClassPtr animatorStateInfo = nullptr;
    ScriptingClassPtr animatorTransitionInfo = nullptr;
    ScriptingClassPtr animationClipPlayable = nullptr;
    ScriptingClassPtr animationLayerMixerPlayable = nullptr;
    ScriptingClassPtr animationMixerPlayable = nullptr;
    ScriptingClassPtr animationPlayable = nullptr;
    ScriptingClassPtr animationPosePlayable = nullptr;
    ScriptingClassPtr animatorControllerPlayable = nullptr;
    ScriptingClassPtr customAnimationPlayable = nullptr;
    ScriptingClassPtr humanBone = nullptr;
    ScriptingClassPtr skeletonBone = nullptr;

    static const AnimationBindingsClassCache& Get();
    // Whether the record exists now (for tests of its life cycle).
    static bool Exists();
};
