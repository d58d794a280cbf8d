/*
 * Looks up managed engine classes by assembly, namespace and name, and keeps the handles in one
 * shared record. Get and Exists only forward to a ScriptingDomainTable that is instantiated with
 * FillAnimationBindingsClassCache, so that table decides when the lookups run and when the record
 * goes away. Callers read fields through Get and must be ready for a null handle.
 */
#include "Runtime/Animation/AnimationBindingsClassCache.h"

#include "Runtime/Scripting/ScriptingDomainTable.h"

namespace
{
// A field added to the record needs its own lookup here, or it keeps its null initialiser.
void FillAnimationBindingsClassCache(AnimationBindingsClassCache& cache)
{
    const char* kAssembly = "VornaEngine.dll";
    const char* kEngine = "VornaEngine";
    const char* kDirector = "VornaEngine.Experimental.Director";
    cache.animationEvent = FindScriptingClassOrLog(kAssembly, kEngine, "AnimationEvent");
    cache.animationState = FindScriptingClass(kAssembly, kEngine, "AnimationState");
    cache.animator = FindScriptingClass(kAssembly, kEngine, "Animator");
    cache.animatorClipInfo = FindScriptingClass(kAssembly, kEngine, "AnimatorClipInfo");
    cache.animatorStateInfo = FindScriptingClassOrLog(kAssembly, kEngine, "AnimatorStateInfo");
    cache.animatorTransitionInfo = FindScriptingClassOrLog(kAssembly, kEngine, "AnimatorTransitionInfo");
    cache.animationClipPlayable = FindScriptingClass(kAssembly, kDirector, "AnimationClipPlayable");
    cache.animationLayerMixerPlayable = FindScriptingClass(kAssembly, kDirector, "AnimationLayerMixerPlayable");
    cache.animationMixerPlayable = FindScriptingClass(kAssembly, kDirector, "AnimationMixerPlayable");
    cache.animationPlayable = FindScriptingClass(kAssembly, kDirector, "AnimationPlayable");
    cache.animationPosePlayable = FindScriptingClass(kAssembly, kDirector, "AnimationPosePlayable");
    cache.animatorControllerPlayable = FindScriptingClass(kAssembly, kDirector, "AnimatorControllerPlayable");
    cache.customAnimationPlayable = FindScriptingClassOrLog(kAssembly, kDirector, "CustomAnimationPlayable");
    cache.humanBone = FindScriptingClassOrLog(kAssembly, kEngine, "HumanBone");
    cache.skeletonBone = FindScriptingClassOrLog(kAssembly, kEngine, "SkeletonBone");
}

using AnimationBindingsTable = ScriptingDomainTable<AnimationBindingsClassCache, &FillAnimationBindingsClassCache, kMemScriptManager>;
}

// The reference dies with the record when a scripting domain is torn down, so fetch it again
// rather than keep it.
const AnimationBindingsClassCache& AnimationBindingsClassCache::Get()
{
    return AnimationBindingsTable::Get();
}

bool AnimationBindingsClassCache::Exists()
{
    return AnimationBindingsTable::Exists();
}
