#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/AnimationBindingCache.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void AnimationModuleBeforeInitialize()
{
}

void AnimationModuleCreateInterface()
{
    SetKinetraAnimationModule(VORNA_NEW(KinetraAnimation, kMemAnimation)());
    CreateAnimationBindingCache();
}

void AnimationModuleCleanup()
{
    DestroyAnimationBindingCache();
    IAnimation* module = GetKinetraAnimationModule();
    if (module == nullptr)
        return;
    SetKinetraAnimationModule(nullptr);
    VORNA_DELETE(static_cast<KinetraAnimation*>(module), kMemAnimation);
}
}

void KinetraAnimation::RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler)
{
    if (AnimationBindingCache* cache = GetAnimationBindingCache())
        cache->RegisterBindingHandler(classID, handlerIndex, handler);
}

void KinetraAnimation::UnregisterBindingHandler(int32_t handlerIndex, const IAnimationBinding* handler)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (cache != nullptr && cache->GetBindingHandler(handlerIndex) == handler)
        cache->UnregisterBindingHandler(handlerIndex);
}

void RegisterAnimationModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    if (registry.moduleCreateInterface.IsRegistered(&AnimationModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&AnimationModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&AnimationModuleCreateInterface);
    registry.moduleCleanup.Register(&AnimationModuleCleanup);
}
