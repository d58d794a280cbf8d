#include "Runtime/Animation/AnimationBindingsClassCache.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
AnimationBindingsClassCache* s_AnimationBindingsClassCache = nullptr;
bool s_AnimationBindingsCallbacksRegistered = false;

void FillAnimationBindingsClassCache()
{
    if (s_AnimationBindingsClassCache == nullptr)
        s_AnimationBindingsClassCache = VORNA_NEW(AnimationBindingsClassCache, kMemScriptManager)();
    AnimationBindingsClassCache& cache = *s_AnimationBindingsClassCache;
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
    cache.animatorControllerPlayable = FindScriptingClass(kAssembly, kDirector, "AnimatorControllerPlayable");
    cache.customAnimationPlayable = FindScriptingClassOrLog(kAssembly, kDirector, "CustomAnimationPlayable");
    cache.humanBone = FindScriptingClassOrLog(kAssembly, kEngine, "HumanBone");
    cache.skeletonBone = FindScriptingClassOrLog(kAssembly, kEngine, "SkeletonBone");
}

void ClearAnimationBindingsClassCache()
{
    VORNA_DELETE(s_AnimationBindingsClassCache, kMemScriptManager);
    s_AnimationBindingsClassCache = nullptr;
}
}

const AnimationBindingsClassCache& AnimationBindingsClassCache::Get()
{
    if (s_AnimationBindingsClassCache != nullptr)
        return *s_AnimationBindingsClassCache;
    FillAnimationBindingsClassCache();
    // Registered once: the callbacks outlive the record, which the next use makes again.
    if (!s_AnimationBindingsCallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&FillAnimationBindingsClassCache, &ClearAnimationBindingsClassCache);
        s_AnimationBindingsCallbacksRegistered = true;
    }
    return *s_AnimationBindingsClassCache;
}

bool AnimationBindingsClassCache::Exists()
{
    return s_AnimationBindingsClassCache != nullptr;
}
